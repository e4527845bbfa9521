#pragma once

#include <functional>
#include <stdexcept>

#include <QCoroTask>
#include <QString>

namespace tandiq {

// Registration of system-wide keys with the desktop (X11 key grabs,
// RegisterHotKey on Windows).
class GlobalHotkeyPlatform {
public:
    using KeyDown = std::function<void()>;

    virtual ~GlobalHotkeyPlatform() = default;
    // Releases every key this process registered.
    virtual QCoro::Task<> unregisterAll() = 0;
    // Registers function key `functionKey` (F1 = 1) without modifiers, firing
    // while other programs have the focus; `onKeyDown` runs on the event loop
    // at each press. Throws HotkeysUnavailable when no grab is possible.
    virtual QCoro::Task<> registerKey(QString id, int functionKey, KeyDown onKeyDown) = 0;
};

class HotkeysUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tandiq
