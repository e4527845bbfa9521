#include "core/async/clock.h"

#include <QCoroTimer>
#include <QTimer>

namespace tandiq {

QCoro::Task<> TimerSleeper::sleep(std::chrono::milliseconds duration) {
    if (duration <= std::chrono::milliseconds::zero()) {
        co_return;
    }
    QTimer timer;
    // A coarse timer may fire up to 5% early; a wait asked for is a minimum.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await qCoro(timer).waitForTimeout();
}

}  // namespace tandiq
