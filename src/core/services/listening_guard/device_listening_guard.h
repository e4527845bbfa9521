#pragma once

#include <functional>

#include "core/services/listening_guard/listening_guard.h"

namespace tandiq {

// Keeps the screen on while a session listens, through a screen hook that
// takes whether the screen is to stay on (the desktop's does nothing). Never
// fails: the hook's failures are swallowed. A desktop does not interrupt
// listening in the background, so appResumed always answers false.
class DeviceListeningGuard final : public ListeningGuard {
public:
    using ScreenHook = std::function<QCoro::Task<>(bool keepScreenOn)>;

    // A hook that does nothing: the desktop's.
    static ScreenHook desktopScreenHook();

    explicit DeviceListeningGuard(ScreenHook screenHook = desktopScreenHook());

    QCoro::Task<> sessionStarted() override;
    QCoro::Task<> sessionStopped() override;
    QCoro::Task<bool> appResumed() override;

private:
    QCoro::Task<> keepScreenOn(bool on);

    ScreenHook screenHook_;
};

}  // namespace tandiq
