/*
 * Connects Win32 hotkey messages to per-key callbacks. registerKey() claims the key before it
 * stores the handler, so a refused key leaves no entry. nativeEventFilter() then goes from the
 * message's identifier to the function key, and from there to the handler.
 */
#include "win32_hotkey_platform.h"

#include <windows.h>

#include <QCoreApplication>

namespace tandiq {

Win32HotkeyPlatform::Win32HotkeyPlatform() {
    // The application object must exist by now; the destructor allows for it being gone already.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32HotkeyPlatform::~Win32HotkeyPlatform() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

QCoro::Task<> Win32HotkeyPlatform::unregisterAll() {
    hotkeys_.unregisterAll();
    handlers_.clear();
    co_return;
}

QCoro::Task<> Win32HotkeyPlatform::registerKey(QString /*id*/, int functionKey, KeyDown onKeyDown) {
    if (!hotkeys_.registerFunctionKey(functionKey)) {
        throw HotkeysUnavailable("Global hotkeys are unavailable: another program holds F" +
                                 std::to_string(functionKey) + ".");
    }
    handlers_[functionKey] = std::move(onKeyDown);
    co_return;
}

bool Win32HotkeyPlatform::nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                                            qintptr* /*result*/) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != Win32Hotkeys::kHotkeyMessage) {
        return false;
    }
    const std::optional<int> key = hotkeys_.functionKeyOf(msg->wParam);
    const auto handler = key ? handlers_.find(*key) : handlers_.end();
    if (handler == handlers_.end()) {
        // False leaves a message without a handler to Qt's normal processing.
        return false;
    }
    // Copied, so the callable stays alive even if it clears the handlers while running.
    const KeyDown onKeyDown = handler->second;
    onKeyDown();
    return true;
}

}  // namespace tandiq
