#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// What the history list shows.
struct HistoryState {
    bool loading = true;
    std::vector<SessionSummary> sessions;
    std::optional<QString> error;

    bool operator==(const HistoryState&) const = default;
};

// What a session's detail page shows.
struct SessionDetailState {
    bool loading = true;
    std::optional<SessionDetail> detail;
    bool summarizing = false;
    std::optional<QString> error;

    bool operator==(const SessionDetailState&) const = default;
};

}  // namespace tandiq
