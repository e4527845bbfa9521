/*
 * Forwards a show-or-hide request to the repository. It takes no target and keeps no record of
 * visibility, so the caller learns from the Result only whether the switch succeeded.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Shows the answer window, or hides it.
class ToggleAnswerWindow final : public ResultUseCase<Unit> {
public:
    explicit ToggleAnswerWindow(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Unit>> call(NoParams = {}) override {
        return repository_->toggleWindowVisible();
    }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
