#pragma once

#include <QDateTime>
#include <chrono>

#include "core/async/clock.h"

namespace tandiq {

// The clock's time as a local date-time in whole seconds, the precision the
// database keeps, so a value written and read back compares equal.
inline QDateTime localNow(const Clock& clock) {
    return QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count());
}

// The clock's time as a local date-time to the millisecond, for a stamp kept
// at that precision.
inline QDateTime localNowMillis(const Clock& clock) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
            .count());
}

}  // namespace tandiq
