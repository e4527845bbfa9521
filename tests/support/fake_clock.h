#pragma once

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/async/clock.h"

namespace tandiq::test {

// Thrown by a sleep whose fake clock went away before the sleep's end.
class FakeClockGone : public std::runtime_error {
public:
    FakeClockGone() : std::runtime_error("The fake clock went away before the sleep ended") {}
};

// A clock that stands still until the test moves it. Sleeps of FakeSleepers
// made over it finish when advance() passes their end time. Going away, it
// ends the sleeps still waiting with FakeClockGone, so the coroutines waiting
// on them unwind and free what they hold instead of hanging for ever; a
// detached coroutine that ends with it then is not reported as unhandled.
class FakeClock : public Clock {
public:
    // 2025-03-07 12:00:00 UTC unless told otherwise.
    explicit FakeClock(TimePoint start = TimePoint(std::chrono::seconds(1741348800)));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    TimePoint now() const override { return now_; }

    // Moves time on by `step`, waking each sleep due on the way, in the order
    // of their end times, with the clock set to that end time while it runs
    // (a sleep started by a woken one is woken too when it falls in the step).
    void advance(std::chrono::milliseconds step);

    // Sleeps started and not yet woken.
    std::size_t pendingSleeps() const { return sleepers_.size(); }

    // Suspends the caller until the clock reaches `end` (at once if it has).
    QCoro::Task<> sleepUntil(TimePoint end);

private:
    struct Sleeping {
        TimePoint end;
        std::uint64_t order;
        std::coroutine_handle<> waiter;
        std::shared_ptr<bool> abandoned;
    };
    struct Awaiter;

    TimePoint now_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Sleeping> sleepers_;
};

// Sleeps on a FakeClock; remembers every duration asked for. It sees the
// clock weakly: the coroutines sleeping through it hold it, and must not keep
// the clock (which holds them) alive. A sleep after the clock went away
// throws FakeClockGone.
class FakeSleeper : public Sleeper {
public:
    explicit FakeSleeper(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    const std::vector<std::chrono::milliseconds>& requested() const { return requested_; }

private:
    std::weak_ptr<FakeClock> clock_;
    std::vector<std::chrono::milliseconds> requested_;
};

}  // namespace tandiq::test
