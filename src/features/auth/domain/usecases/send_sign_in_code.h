#pragma once

#include <memory>
#include <optional>

#include "core/usecase/use_case.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq {

struct SendSignInCodeParams {
    QString email;
    std::optional<QString> name;  // given only for a new account
};

// Cleans and checks the typed address (and name) before asking for a code.
class SendSignInCode final : public ResultUseCase<Unit, SendSignInCodeParams> {
public:
    explicit SendSignInCode(std::shared_ptr<AuthRepository> repository);
    QCoro::Task<VoidResult> call(SendSignInCodeParams params) override;

private:
    std::shared_ptr<AuthRepository> repository_;
};

}  // namespace tandiq
