#include "runner/theme_follower.h"

#include "runner/windows/system_theme.h"

namespace tandiq::runner {

ThemeFollower::ThemeFollower(QWindow& window) : window_(&window) {
    apply();
}

bool ThemeFollower::nativeEventFilter(const QByteArray& eventType, void* message,
                                      qintptr* /*result*/) {
    if (eventType == "windows_generic_MSG") {
        const UINT kind = static_cast<const MSG*>(message)->message;
        if (kind == WM_DWMCOLORIZATIONCOLORCHANGED || kind == WM_SETTINGCHANGE) {
            apply();
        }
    }
    return false;  // others see the message too
}

void ThemeFollower::apply() {
    if (window_) {
        // winId() makes the native window when it does not exist yet.
        ApplySystemTheme(reinterpret_cast<HWND>(window_->winId()));
    }
}

}  // namespace tandiq::runner
