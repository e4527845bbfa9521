#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq {

struct VerifySignInCodeParams {
    QString email;
    QString code;
};

// Strips white space from the typed code and checks it is 6 to 10 digits
// before asking the backend to verify it.
class VerifySignInCode final : public ResultUseCase<Unit, VerifySignInCodeParams> {
public:
    explicit VerifySignInCode(std::shared_ptr<AuthRepository> repository);
    QCoro::Task<VoidResult> call(VerifySignInCodeParams params) override;

private:
    std::shared_ptr<AuthRepository> repository_;
};

}  // namespace tandiq
