#pragma once

#include <memory>
#include <optional>

#include "core/usecase/use_case.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq {

// The signed-in user now, and the stream of sign-in changes.
class GetCurrentUser final : public UseCase<std::optional<AuthUser>> {
public:
    explicit GetCurrentUser(std::shared_ptr<AuthRepository> repository);
    std::optional<AuthUser> call(NoParams params = {}) override;
    Stream<std::optional<AuthUser>> changes();

private:
    std::shared_ptr<AuthRepository> repository_;
};

}  // namespace tandiq
