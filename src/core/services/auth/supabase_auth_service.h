#pragma once

#include <memory>

#include "core/backend/backend_client.h"
#include "core/services/auth/auth_service.h"

namespace tandiq {

// The backend user as the system's AuthUser: none for no user, an anonymous
// user, or an id that is not made of letters, digits and "-" (an id names a
// database file and a secret, so nothing else may pass).
std::optional<AuthUser> toAuthUser(const std::optional<BackendUser>& user);

// AuthService over the initialised backend client.
class SupabaseAuthService final : public AuthService {
public:
    explicit SupabaseAuthService(std::shared_ptr<BackendClient> client);

    std::optional<AuthUser> currentUser() const override;
    Stream<std::optional<AuthUser>> changes() override;
    QCoro::Task<> sendCode(QString email, std::optional<QString> name) override;
    QCoro::Task<> verifyCode(QString email, QString code) override;
    QCoro::Task<> signOut() override;

private:
    std::shared_ptr<BackendClient> client_;
};

}  // namespace tandiq
