#include "loopcatch/native/common/gap_filler.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

constexpr nanoseconds kStart = seconds(5);

struct GapCase {
    const char* name;
    nanoseconds sinceMark;
    std::size_t zeros;
    nanoseconds markAfter;
};

// (CMake 3.25 would put parameterised tests' values into CTest's names: a table instead.)
TEST(GapFiller, FillsWholeMillisecondsFromFiftyOn) {
    const GapCase cases[] = {
        {"no time", nanoseconds(0), 0, nanoseconds(0)},
        {"just under 50 ms", microseconds(49'999), 0, nanoseconds(0)},
        {"exactly 50 ms", milliseconds(50), 50 * 32, milliseconds(50)},
        {"fraction carries", microseconds(50'700), 50 * 32, milliseconds(50)},
        {"one second", seconds(1), 32'000, seconds(1)},
        {"ten seconds fit", seconds(10), kBufferCapacityBytes, seconds(10)},
        // Beyond ten seconds the zeros would be cut to the newest ten anyway.
        {"twelve seconds capped", seconds(12), kBufferCapacityBytes, seconds(12)},
        // elapsed x 16,000 overflows 32 bits after 134 s; a day must not.
        {"day-long stall capped", std::chrono::hours(24), kBufferCapacityBytes,
         std::chrono::hours(24)},
        {"clock behind the mark", -milliseconds(80), 0, nanoseconds(0)},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        GapFiller gaps(kStart);
        EXPECT_EQ(gaps.SilenceAfterCycle(false, kStart + c.sinceMark), c.zeros);
        EXPECT_EQ(gaps.Mark(), kStart + c.markAfter);
    }
}

TEST(GapFiller, DataMovesTheMarkToTheDataCycle) {
    GapFiller gaps(kStart);
    EXPECT_EQ(gaps.SilenceAfterCycle(true, kStart + milliseconds(49)), 0u);
    EXPECT_EQ(gaps.Mark(), kStart + milliseconds(49));
    // 49 ms of silence before data added nothing; the next gap counts from the data.
    EXPECT_EQ(gaps.SilenceAfterCycle(false, kStart + milliseconds(98)), 0u);
    EXPECT_EQ(gaps.SilenceAfterCycle(false, kStart + milliseconds(99)), 50u * 32);
}

TEST(GapFiller, LongSilenceLosesNothingToCarriedFractions) {
    // Ten-millisecond cycles that each run a little late (10.37 ms).
    GapFiller gaps(kStart);
    std::uint64_t zeros = 0;
    nanoseconds now = kStart;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        now += microseconds(10'370);
        zeros += gaps.SilenceAfterCycle(false, now);
    }
    const auto elapsedMs = std::chrono::duration_cast<milliseconds>(now - kStart).count();
    const auto filledMs = std::chrono::duration_cast<milliseconds>(gaps.Mark() - kStart).count();
    EXPECT_EQ(zeros, static_cast<std::uint64_t>(filledMs) * 32);
    // What is not yet filled is the pending part of under 50 ms.
    EXPECT_GE(filledMs, elapsedMs - 49);
    EXPECT_LE(filledMs, elapsedMs);
}

}  // namespace
}  // namespace loopcatch
