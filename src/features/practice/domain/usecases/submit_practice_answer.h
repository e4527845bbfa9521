/*
 * Hands a question id and the answer text to the practice repository. The call is a plain function
 * and not a coroutine, so it only moves the text out of its parameters, untrimmed, and returns the
 * repository's task.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

struct SubmitAnswerParams {
    qint64 questionId = 0;
    QString answer{};
};

// Scores the answer to a question; gives the question with its feedback.
class SubmitPracticeAnswer : public ResultUseCase<PracticeQuestion, SubmitAnswerParams> {
public:
    explicit SubmitPracticeAnswer(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PracticeQuestion>> call(SubmitAnswerParams params) override {
        return repository_->submitAnswer(params.questionId, std::move(params.answer));
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
