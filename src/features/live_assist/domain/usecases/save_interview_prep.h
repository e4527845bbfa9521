/*
 * Hands the prep to the repository and returns its task unchanged. The prep is taken by value and
 * moved on, so the caller's copy stays usable, which LiveAssistCubit::start() relies on.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Stores the interview prep for the next time.
class SaveInterviewPrep final : public ResultUseCase<Unit, InterviewPrep> {
public:
    explicit SaveInterviewPrep(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Unit>> call(InterviewPrep prep) override {
        return repository_->savePrep(std::move(prep));
    }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
