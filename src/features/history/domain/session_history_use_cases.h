/*
 * Gives each of the four repository operations a small class of its own, so a caller can hold a
 * single operation instead of the whole repository. Every class shares ownership of the repository
 * and keeps no other state.
 */
#pragma once

#include <memory>

#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// The history's use cases: each forwards to one repository operation.

class GetSessions {
public:
    // The pointer must not be null, since call() dereferences it unchecked.
    explicit GetSessions(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<std::vector<SessionSummary>>> call() { return repository_->getSessions(); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

class GetSessionDetail {
public:
    explicit GetSessionDetail(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}
    // Not a coroutine itself: it returns the repository's own task, so a failure reaches the
    // caller as the repository gave it.
    QCoro::Task<Result<SessionDetail>> call(qint64 id) { return repository_->getSession(id); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

class SummarizeSession {
public:
    explicit SummarizeSession(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<QString>> call(qint64 id) { return repository_->summarize(id); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

class DeleteSession {
public:
    explicit DeleteSession(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<Unit>> call(qint64 id) { return repository_->deleteSession(id); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

}  // namespace tandiq
