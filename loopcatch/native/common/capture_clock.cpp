/*
 * Backs the capture clock with the standard steady clock, so changes to the system's wall time do
 * not distort measured gaps.
 */
#include "loopcatch/native/common/capture_clock.h"

#include <thread>

namespace loopcatch {

std::chrono::nanoseconds SteadyCaptureClock::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyCaptureClock::SleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace loopcatch
