#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "loopcatch/native/common/capture_clock.h"

namespace loopcatch::testing {

// A capture clock the test drives cycle by cycle: the capture thread's sleep
// blocks until the test allows cycles, and each allowed cycle advances the
// time by a chosen step. No test waits real time.
class SteppedCaptureClock final : public CaptureClock {
public:
    static constexpr std::chrono::seconds kTimeout{10};

    std::chrono::nanoseconds Now() override;
    void SleepFor(std::chrono::milliseconds duration) override;

    // Lets the capture thread run `cycles` polling cycles, each advancing the
    // time by `step` during its sleep, and waits until the last of them has
    // finished (the thread is back in its next sleep). False on time-out.
    bool runCycles(int cycles, std::chrono::nanoseconds step);
    // Waits until the capture thread is in its first sleep. False on time-out.
    bool waitUntilPolling();
    // Lets every further sleep return at once, so that Stop can end the thread.
    void release();

    int sleeps() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::nanoseconds time_{std::chrono::seconds(1000)};
    std::chrono::nanoseconds step_{std::chrono::milliseconds(10)};
    int allowedCycles_ = 0;
    int sleepsEntered_ = 0;
    bool released_ = false;
};

}  // namespace loopcatch::testing
