#pragma once

#include <chrono>
#include <cstddef>

namespace loopcatch {

// Keeps a source time-continuous: when a device delivers nothing for 50 ms or
// more, that many milliseconds of zero samples are owed to the buffer.
//
// The mark is the time of the last data (or of the last filled gap); a gap is
// filled in whole milliseconds and the mark advances by exactly those, so the
// fraction of a millisecond carries into the next gap and nothing is lost.
class GapFiller {
public:
    static constexpr std::chrono::milliseconds kMinimumGap{50};

    explicit GapFiller(std::chrono::nanoseconds mark) : mark_(mark) {}

    // Called after every polling cycle. Returns the number of zero bytes to
    // append. The count never exceeds the buffer's capacity: a longer run of
    // zeros would be cut to the newest ten seconds anyway, so capping it keeps
    // the buffer's content identical without allocating for a long stall.
    std::size_t SilenceAfterCycle(bool deliveredData, std::chrono::nanoseconds now);

    std::chrono::nanoseconds Mark() const { return mark_; }

private:
    std::chrono::nanoseconds mark_;
};

}  // namespace loopcatch
