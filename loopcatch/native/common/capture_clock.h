#pragma once

#include <chrono>

namespace loopcatch {

// The time source and pacing of a capture thread. Injected so that the gap
// rule and the buffer cap can be tested without waiting real seconds.
class CaptureClock {
public:
    virtual ~CaptureClock() = default;
    // Monotonic time with nanosecond resolution.
    virtual std::chrono::nanoseconds Now() = 0;
    // Blocks the capture thread between two polling cycles.
    virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

class SteadyCaptureClock final : public CaptureClock {
public:
    std::chrono::nanoseconds Now() override;
    void SleepFor(std::chrono::milliseconds duration) override;
};

}  // namespace loopcatch
