#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/async/stream.h"
#include "core/services/auth/auth_user.h"

namespace tandiq {

// The system's one way to the backend's sign-in. Errors of the backend client
// (AuthApiException, SocketException, anything else) pass through unchanged.
class AuthService {
public:
    virtual ~AuthService() = default;

    // The user of the current session, read at once without network; none when
    // nobody is signed in or the session's user is anonymous.
    virtual std::optional<AuthUser> currentUser() const = 0;
    // One value per announced sign-in change, the user of the session it carries.
    virtual Stream<std::optional<AuthUser>> changes() = 0;
    // Asks for an e-mailed one-time code; a name allows a new account and
    // travels as the user data "full_name".
    virtual QCoro::Task<> sendCode(QString email, std::optional<QString> name) = 0;
    virtual QCoro::Task<> verifyCode(QString email, QString code) = 0;
    virtual QCoro::Task<> signOut() = 0;
};

}  // namespace tandiq
