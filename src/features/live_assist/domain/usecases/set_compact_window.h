/*
 * Passes the wanted mode to the repository and returns its task. The argument is the target state,
 * not a flip, so the caller works out the opposite of the current mode itself.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Turns the compact window on or off.
class SetCompactWindow final : public ResultUseCase<Unit, bool> {
public:
    explicit SetCompactWindow(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Unit>> call(bool compact) override {
        return repository_->setCompact(compact);
    }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
