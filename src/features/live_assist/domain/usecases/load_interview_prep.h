/*
 * Asks the repository for the saved prep and returns its task unchanged. A failure arrives in the
 * Result, and the caller picks the fallback: LiveAssistCubit::loadPrep() uses an empty prep.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// The stored interview prep.
class LoadInterviewPrep final : public ResultUseCase<InterviewPrep> {
public:
    explicit LoadInterviewPrep(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<InterviewPrep>> call(NoParams = {}) override {
        return repository_->loadPrep();
    }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
