/*
 * Ends the session through the repository and reports the outcome as a result, so a failure
 * arrives as a message, not an exception.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq {

class SignOut final : public ResultUseCase<Unit> {
public:
    explicit SignOut(std::shared_ptr<AuthRepository> repository);
    QCoro::Task<VoidResult> call(NoParams params = {}) override;

private:
    std::shared_ptr<AuthRepository> repository_;
};

}  // namespace tandiq
