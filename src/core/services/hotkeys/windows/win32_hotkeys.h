#pragma once

#include <map>
#include <optional>

namespace tandiq {

// System-wide function keys through RegisterHotKey, for the calling thread
// (no window: WM_HOTKEY arrives in the thread's message queue). Keys are
// registered without modifiers and without auto-repeat. Qt-free.
class Win32Hotkeys {
public:
    static constexpr unsigned int kHotkeyMessage = 0x0312;  // WM_HOTKEY

    Win32Hotkeys() = default;
    ~Win32Hotkeys();
    Win32Hotkeys(const Win32Hotkeys&) = delete;
    Win32Hotkeys& operator=(const Win32Hotkeys&) = delete;

    // Registers F<functionKey> (1 to 24); false when the system refuses (e.g.
    // another program holds the key). Returns the hotkey's identifier on success.
    std::optional<int> registerFunctionKey(int functionKey);
    // Releases every key registered through this object.
    void unregisterAll();

    // The function key of a WM_HOTKEY message's identifier (its wParam), or
    // none when the identifier is not one of ours.
    std::optional<int> functionKeyOf(unsigned long long hotkeyId) const;

private:
    int nextId_ = 1;
    std::map<int, int> functionKeys_;
};

}  // namespace tandiq
