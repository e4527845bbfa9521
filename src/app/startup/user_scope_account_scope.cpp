/*
 * Lets the sign-in flow switch accounts by translating its user into the local store's type, with
 * no user staying no user.
 */
#include "app/startup/user_scope_account_scope.h"

namespace tandiq {

std::optional<ScopeUser> toScopeUser(const std::optional<AuthUser>& user) {
    if (!user) {
        return std::nullopt;
    }
    return ScopeUser{user->id, user->email, user->name};
}

UserScopeAccountScope::UserScopeAccountScope(std::shared_ptr<UserScope> scope)
    : scope_(std::move(scope)) {}

QCoro::Task<> UserScopeAccountScope::switchTo(std::optional<AuthUser> user) {
    // The local copy keeps the scope alive while the switch is suspended, even if this adapter is
    // destroyed.
    const std::shared_ptr<UserScope> scope = scope_;
    co_await scope->switchTo(toScopeUser(user));
}

}  // namespace tandiq
