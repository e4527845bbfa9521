/*
 * Puts the ending of a practice session behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Ends a session; gives it with the day's report.
class FinishPracticeSession final : public ResultUseCase<PracticeSession, qint64> {
public:
    explicit FinishPracticeSession(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // The id is not checked here; a failure from the repository comes back inside the Result.
    QCoro::Task<Result<PracticeSession>> call(qint64 sessionId) override {
        return repository_->finishSession(sessionId);
    }

private:
    // Shared, so the repository lives at least as long as this object.
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
