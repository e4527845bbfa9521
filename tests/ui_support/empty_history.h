/*
 * Answers with an empty session list and accepts every delete, while opening or summarizing a
 * session fails whatever its id.
 */
#pragma once

#include "features/history/data/history_failures.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq::testing {

// A history without sessions, for screen tests that only pass through it.
class EmptyHistory : public SessionHistoryRepository {
public:
    QCoro::Task<Result<std::vector<SessionSummary>>> getSessions() override {
        co_return std::vector<SessionSummary>{};
    }
    QCoro::Task<Result<SessionDetail>> getSession(qint64) override { co_return missing(); }
    QCoro::Task<Result<QString>> summarize(qint64) override { co_return missing(); }
    QCoro::Task<Result<Unit>> deleteSession(qint64) override { co_return unit; }

private:
    // Built by historyFailureOf from a MissingSession exception, so the failure follows that
    // mapping instead of a text repeated here.
    static Failure missing() { return historyFailureOf(std::make_exception_ptr(MissingSession())); }
};

}  // namespace tandiq::testing
