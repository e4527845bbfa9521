/*
 * Registers function keys and maps each hotkey identifier to its key number, for lookup and
 * release. Windows ties a hotkey to the registering thread, so release must happen on that same
 * thread.
 */
#include "win32_hotkeys.h"

#include <windows.h>

namespace tandiq {
namespace {

constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT: one message per press
constexpr UINT kVirtualKeyF1 = 0x70;

}  // namespace

Win32Hotkeys::~Win32Hotkeys() {
    unregisterAll();
}

std::optional<int> Win32Hotkeys::registerFunctionKey(int functionKey) {
    if (functionKey < 1 || functionKey > 24) {
        return std::nullopt;
    }
    // Identifiers are not reused, even after unregisterAll(), so a message still queued for an old
    // one finds no entry.
    const int id = nextId_++;
    // Function keys have consecutive codes: F7 is 0x70 + 7 - 1 = 0x76.
    if (!RegisterHotKey(nullptr, id, kNoRepeat, kVirtualKeyF1 + functionKey - 1)) {
        return std::nullopt;
    }
    functionKeys_[id] = functionKey;
    return id;
}

void Win32Hotkeys::unregisterAll() {
    for (const auto& [id, key] : functionKeys_) {
        UnregisterHotKey(nullptr, id);
    }
    functionKeys_.clear();
}

std::optional<int> Win32Hotkeys::functionKeyOf(unsigned long long hotkeyId) const {
    const auto found = functionKeys_.find(static_cast<int>(hotkeyId));
    if (found == functionKeys_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace tandiq
