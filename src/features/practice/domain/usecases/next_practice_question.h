/*
 * Puts the request for a session's next question behind a single call that forwards to the
 * repository.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// The session's next question.
class NextPracticeQuestion final : public ResultUseCase<PracticeQuestion, qint64> {
public:
    explicit NextPracticeQuestion(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // Expects the session's id, not that of the previous question; both are plain qint64 values.
    QCoro::Task<Result<PracticeQuestion>> call(qint64 sessionId) override {
        return repository_->nextQuestion(sessionId);
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
