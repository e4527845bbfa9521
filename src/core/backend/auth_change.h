#pragma once

#include <optional>

#include "core/backend/backend_session.h"

namespace tandiq {

enum class AuthChangeEvent { InitialSession, SignedIn, SignedOut, TokenRefreshed };

// One announced change of the sign-in state and the session it leaves current.
struct AuthChange {
    AuthChangeEvent event = AuthChangeEvent::InitialSession;
    std::optional<BackendSession> session;
};

}  // namespace tandiq
