#pragma once

#include <QAbstractNativeEventFilter>

#include "core/services/hotkeys/global_hotkey_platform.h"
#include "win32_hotkeys.h"

namespace tandiq {

// Global keys on Windows: RegisterHotKey for the event loop's thread, whose
// WM_HOTKEY messages a native event filter hands to the key's handler.
class Win32HotkeyPlatform final : public GlobalHotkeyPlatform, public QAbstractNativeEventFilter {
public:
    Win32HotkeyPlatform();
    ~Win32HotkeyPlatform() override;

    QCoro::Task<> unregisterAll() override;
    QCoro::Task<> registerKey(QString id, int functionKey, KeyDown onKeyDown) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    Win32Hotkeys hotkeys_;
    std::map<int, KeyDown> handlers_;
};

}  // namespace tandiq
