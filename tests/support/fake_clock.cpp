#include "support/fake_clock.h"

#include <algorithm>
#include <utility>

#include "core/async/escaped_exception.h"

namespace tandiq::test {

struct FakeClock::Awaiter {
    FakeClock* clock;
    TimePoint end;
    // Set when the clock goes away first; the flag outlives the clock.
    std::shared_ptr<bool> abandoned = std::make_shared<bool>(false);

    bool await_ready() const noexcept { return end <= clock->now_; }
    void await_suspend(std::coroutine_handle<> waiter) {
        clock->sleepers_.push_back(Sleeping{end, clock->nextOrder_++, waiter, abandoned});
    }
    void await_resume() const {
        if (*abandoned) {
            throw FakeClockGone();
        }
    }
};

namespace {

// While it lives, a FakeClockGone that escapes a detached coroutine is
// dropped: the loop it ended was stopped by the end of its test, not by a
// fault. Every other escaped exception goes where it went before.
class ClockGoneUnreported {
public:
    ClockGoneUnreported()
        : previous_(setEscapedExceptionReporter(
              [this](std::exception_ptr error) { pass(std::move(error)); })) {}
    ~ClockGoneUnreported() { setEscapedExceptionReporter(previous_); }
    ClockGoneUnreported(const ClockGoneUnreported&) = delete;
    ClockGoneUnreported& operator=(const ClockGoneUnreported&) = delete;

private:
    void pass(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const FakeClockGone&) {
            return;
        } catch (...) {
        }
        if (previous_) {
            previous_(error);
            return;
        }
        // The default reporter (an empty one) logs: it takes this one report.
        EscapedExceptionReporter self = setEscapedExceptionReporter({});
        reportEscapedException(error);
        setEscapedExceptionReporter(std::move(self));
    }

    EscapedExceptionReporter previous_;
};

}  // namespace

FakeClock::FakeClock(TimePoint start) : now_(start) {}

FakeClock::~FakeClock() {
    // The woken coroutines unwind now, up to the detached ones that end with
    // the exception.
    const ClockGoneUnreported quiet;
    for (const Sleeping& sleeping : std::exchange(sleepers_, {})) {
        *sleeping.abandoned = true;
        sleeping.waiter.resume();
    }
}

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

namespace {

QCoro::Task<> clockGone() {
    throw FakeClockGone();
    co_return;
}

}  // namespace

// Not a coroutine: nothing of the sleep may hold the clock while it waits.
QCoro::Task<> FakeSleeper::sleep(std::chrono::milliseconds duration) {
    requested_.push_back(duration);
    const std::shared_ptr<FakeClock> clock = clock_.lock();
    if (!clock) {
        return clockGone();
    }
    return clock->sleepUntil(clock->now() + duration);
}

}  // namespace tandiq::test
