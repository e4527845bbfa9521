#pragma once

#include <optional>

#include <QCoroTask>

#include "core/services/auth/auth_user.h"

namespace tandiq {

// Moves the application's per-account data to a user (or to nobody) and runs
// the account hooks; completes when the switch has finished. The user scope
// of the local store stands behind it.
class AccountScope {
public:
    virtual ~AccountScope() = default;
    virtual QCoro::Task<> switchTo(std::optional<AuthUser> user) = 0;
};

}  // namespace tandiq
