#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/services/hotkeys/global_hotkey_platform.h"

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols;

namespace tandiq {

// Global keys on an X11 desktop: passive key grabs on the root window through
// a connection of our own, for the key alone and with NumLock and/or CapsLock
// on (those locks are modifiers to X11). Under Wayland, which has no global
// grabs, and without an X server, registering throws HotkeysUnavailable.
class X11HotkeyPlatform final : public GlobalHotkeyPlatform {
public:
    // `display` as in $DISPLAY; empty: the environment's.
    explicit X11HotkeyPlatform(std::string display = {});
    ~X11HotkeyPlatform() override;
    X11HotkeyPlatform(const X11HotkeyPlatform&) = delete;
    X11HotkeyPlatform& operator=(const X11HotkeyPlatform&) = delete;

    QCoro::Task<> unregisterAll() override;
    QCoro::Task<> registerKey(QString id, int functionKey, KeyDown onKeyDown) override;

private:
    void connectOrThrow();
    void readEvents();

    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    _XCBKeySymbols* symbols_ = nullptr;
    unsigned int root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    // The handler of each grabbed key code.
    std::map<unsigned char, KeyDown> handlers_;
};

}  // namespace tandiq
