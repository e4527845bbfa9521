#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The past practice sessions, newest first, or why they could not be read.
struct PracticeHistoryState {
    bool loading = true;
    std::vector<PracticeSummary> sessions;
    std::optional<QString> error;

    bool operator==(const PracticeHistoryState&) const = default;
};

// One past practice session, and whether its report is being written.
struct PracticeDayState {
    bool loading = true;
    std::optional<PracticeSession> session;
    bool generating = false;
    std::optional<QString> error;

    bool operator==(const PracticeDayState&) const = default;
};

}  // namespace tandiq
