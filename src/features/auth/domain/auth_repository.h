#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/async/stream.h"
#include "core/error/result.h"
#include "core/services/auth/auth_user.h"

namespace tandiq {

// Sign-in operations with every error turned into a Failure whose message the
// sign-in screen shows as it stands.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<VoidResult> sendCode(QString email, std::optional<QString> name) = 0;
    virtual QCoro::Task<VoidResult> verifyCode(QString email, QString code) = 0;
    virtual QCoro::Task<VoidResult> signOut() = 0;
    virtual std::optional<AuthUser> currentUser() const = 0;
    virtual Stream<std::optional<AuthUser>> changes() = 0;
};

}  // namespace tandiq
