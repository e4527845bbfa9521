#pragma once

#include <functional>
#include <memory>

#include "core/services/auth/auth_service.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq {

// The message shown for a refusal of the backend's auth server, chosen by its
// error code and HTTP status.
QString authErrorMessage(const QString& message, const std::optional<QString>& status,
                         const std::optional<QString>& code);

class AuthRepositoryImpl final : public AuthRepository {
public:
    explicit AuthRepositoryImpl(std::shared_ptr<AuthService> service);

    QCoro::Task<VoidResult> sendCode(QString email, std::optional<QString> name) override;
    QCoro::Task<VoidResult> verifyCode(QString email, QString code) override;
    QCoro::Task<VoidResult> signOut() override;
    std::optional<AuthUser> currentUser() const override;
    Stream<std::optional<AuthUser>> changes() override;

private:
    static QCoro::Task<VoidResult> guard(QCoro::Task<> call);

    std::shared_ptr<AuthService> service_;
};

}  // namespace tandiq
