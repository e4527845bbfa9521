#pragma once

#include <QCoroTask>
#include <QString>
#include <vector>

#include "core/error/result.h"
#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// The stored interview sessions: listing, reading, AI call notes and removal.
// Every operation gives a failure instead of throwing.
class SessionHistoryRepository {
public:
    virtual ~SessionHistoryRepository() = default;

    // Every session, newest first.
    virtual QCoro::Task<Result<std::vector<SessionSummary>>> getSessions() = 0;
    virtual QCoro::Task<Result<SessionDetail>> getSession(qint64 id) = 0;
    // Asks the AI for the session's call notes and stores them; gives them.
    virtual QCoro::Task<Result<QString>> summarize(qint64 id) = 0;
    // Removes the session with its transcript, Q&A rows and reviews.
    virtual QCoro::Task<Result<Unit>> deleteSession(qint64 id) = 0;
};

}  // namespace tandiq
