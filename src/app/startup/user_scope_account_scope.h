#pragma once

#include <memory>

#include "core/database/scope/user_scope.h"
#include "features/auth/domain/account_scope.h"

namespace tandiq {

// The user scope's view of a signed-in user.
std::optional<ScopeUser> toScopeUser(const std::optional<AuthUser>& user);

// The sign-in flow's AccountScope over the local store's UserScope.
class UserScopeAccountScope final : public AccountScope {
public:
    explicit UserScopeAccountScope(std::shared_ptr<UserScope> scope);
    QCoro::Task<> switchTo(std::optional<AuthUser> user) override;

private:
    std::shared_ptr<UserScope> scope_;
};

}  // namespace tandiq
