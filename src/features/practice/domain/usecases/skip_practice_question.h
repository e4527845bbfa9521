/*
 * Forwards a question id to the shared practice repository and hands its task straight back, so
 * the caller awaits the repository's own result, either the question or a failure.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Marks a question skipped.
class SkipPracticeQuestion final : public ResultUseCase<PracticeQuestion, qint64> {
public:
    explicit SkipPracticeQuestion(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PracticeQuestion>> call(qint64 questionId) override {
        return repository_->skip(questionId);
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
