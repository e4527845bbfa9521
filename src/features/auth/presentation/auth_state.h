#pragma once

#include <optional>

#include <QString>

#include "core/error/error_change.h"
#include "core/services/auth/auth_user.h"

namespace tandiq {

enum class AuthStatus { signedOut, sendingCode, codeSent, verifying, signedIn };

enum class AuthMode { logIn, signUp };

// The sign-in state: where the form stands, what was typed, who is signed in,
// and the last failure's message.
struct AuthState {
    AuthStatus status = AuthStatus::signedOut;
    AuthMode mode = AuthMode::logIn;
    QString email;  // as typed
    QString name;   // as typed
    std::optional<AuthUser> user;
    std::optional<QString> error;

    // The signed-out form at its address step, nothing typed.
    static const AuthState& initial() {
        static const AuthState state;
        return state;
    }

    static AuthState signedInAs(AuthUser user) {
        AuthState state;
        state.status = AuthStatus::signedIn;
        state.user = std::move(user);
        return state;
    }

    // Status and mode change when given; email, name and user stay; the
    // error follows its ErrorChange: cleared unless set or kept.
    AuthState copyWith(std::optional<AuthStatus> newStatus = std::nullopt,
                       std::optional<AuthMode> newMode = std::nullopt,
                       ErrorChange newError = {}) const {
        AuthState copy = *this;
        if (newStatus) {
            copy.status = *newStatus;
        }
        if (newMode) {
            copy.mode = *newMode;
        }
        copy.error = newError.appliedTo(error);
        return copy;
    }

    bool operator==(const AuthState&) const = default;
};

}  // namespace tandiq
