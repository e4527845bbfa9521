#include "support/fake_clock.h"

#include <algorithm>

namespace tandiq::test {

struct FakeClock::Awaiter {
    FakeClock* clock;
    TimePoint end;

    bool await_ready() const noexcept { return end <= clock->now_; }
    void await_suspend(std::coroutine_handle<> waiter) {
        clock->sleepers_.push_back(Sleeping{end, clock->nextOrder_++, waiter});
    }
    void await_resume() const noexcept {}
};

FakeClock::FakeClock(TimePoint start) : now_(start) {}

QCoro::Task<> FakeClock::sleepUntil(TimePoint end) {
    // A named awaiter: g++ 12 destroys a braced temporary awaiter twice.
    Awaiter awaiter{this, end};
    co_await awaiter;
}

void FakeClock::advance(std::chrono::milliseconds step) {
    const TimePoint target = now_ + step;
    for (;;) {
        const auto due = std::min_element(
            sleepers_.begin(), sleepers_.end(), [](const Sleeping& a, const Sleeping& b) {
                return a.end != b.end ? a.end < b.end : a.order < b.order;
            });
        if (due == sleepers_.end() || due->end > target) {
            break;
        }
        const Sleeping woken = *due;
        sleepers_.erase(due);
        now_ = std::max(now_, woken.end);
        woken.waiter.resume();
    }
    now_ = target;
}

QCoro::Task<> FakeSleeper::sleep(std::chrono::milliseconds duration) {
    requested_.push_back(duration);
    co_await clock_->sleepUntil(clock_->now() + duration);
}

}  // namespace tandiq::test
