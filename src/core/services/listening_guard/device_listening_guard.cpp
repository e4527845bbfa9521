/*
 * Passes the start and stop of a session to one screen hook as true and false, and waits for the
 * hook while keeping its failures from the caller.
 */
#include "core/services/listening_guard/device_listening_guard.h"

namespace tandiq {

DeviceListeningGuard::ScreenHook DeviceListeningGuard::desktopScreenHook() {
    return [](bool) -> QCoro::Task<> { co_return; };
}

DeviceListeningGuard::DeviceListeningGuard(ScreenHook screenHook)
    : screenHook_(std::move(screenHook)) {}

QCoro::Task<> DeviceListeningGuard::keepScreenOn(bool on) {
    // The copy lives in the coroutine's frame, so the callable outlasts the task it started even
    // if the guard is destroyed meanwhile.
    const ScreenHook hook = screenHook_;
    try {
        // Thrown at once or by the task: both are swallowed.
        QCoro::Task<> asking = hook(on);
        co_await std::move(asking);
    } catch (...) {
    }
}

QCoro::Task<> DeviceListeningGuard::sessionStarted() {
    return keepScreenOn(true);
}

QCoro::Task<> DeviceListeningGuard::sessionStopped() {
    return keepScreenOn(false);
}

QCoro::Task<bool> DeviceListeningGuard::appResumed() {
    co_return false;
}

}  // namespace tandiq
