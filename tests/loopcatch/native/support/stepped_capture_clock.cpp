/*
 * Runs a capture thread in lockstep with a test through one mutex and one condition variable.
 * SleepFor() counts its entry and blocks; runCycles() grants cycles and waits for that count to
 * rise. Entering the next sleep is what shows that the work after the previous one is done.
 */
#include "stepped_capture_clock.h"

namespace loopcatch::testing {

std::chrono::nanoseconds SteppedCaptureClock::Now() {
    const std::lock_guard lock(mutex_);
    return time_;
}

void SteppedCaptureClock::SleepFor(std::chrono::milliseconds) {
    std::unique_lock lock(mutex_);
    ++sleepsEntered_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ || allowedCycles_ > 0; });
    // A sleep that ends through release() with no cycle left does not advance the time.
    if (allowedCycles_ > 0) {
        --allowedCycles_;
        time_ += step_;
    }
}

bool SteppedCaptureClock::runCycles(int cycles, std::chrono::nanoseconds step) {
    std::unique_lock lock(mutex_);
    // Count from a sleep the thread has reached, never from before its first.
    if (!changed_.wait_for(lock, kTimeout, [this] { return sleepsEntered_ > 0; })) {
        return false;
    }
    step_ = step;
    allowedCycles_ += cycles;
    // With 3 sleeps entered and 2 cycles, the target is 5: the thread leaves sleep 3, works,
    // passes sleep 4, works and enters sleep 5.
    const int target = sleepsEntered_ + cycles;
    changed_.notify_all();
    return changed_.wait_for(lock, kTimeout, [&] { return sleepsEntered_ >= target; });
}

bool SteppedCaptureClock::waitUntilPolling() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [this] { return sleepsEntered_ > 0; });
}

void SteppedCaptureClock::release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

int SteppedCaptureClock::sleeps() const {
    const std::lock_guard lock(mutex_);
    return sleepsEntered_;
}

}  // namespace loopcatch::testing
