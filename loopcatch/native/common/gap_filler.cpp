#include "loopcatch/native/common/gap_filler.h"

#include <algorithm>
#include <cstdint>

#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {

std::size_t GapFiller::SilenceAfterCycle(bool deliveredData, std::chrono::nanoseconds now) {
    if (deliveredData) {
        mark_ = now;
        return 0;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - mark_);
    if (elapsed < kMinimumGap) {
        return 0;
    }
    mark_ += elapsed;
    // 64-bit all the way: a stall of hours must neither overflow nor allocate.
    const std::uint64_t owed = static_cast<std::uint64_t>(elapsed.count()) * kBytesPerMillisecond;
    return static_cast<std::size_t>(std::min<std::uint64_t>(owed, kBufferCapacityBytes));
}

}  // namespace loopcatch
