#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <QCoroTask>

#include "core/async/stream.h"
#include "features/auth/domain/account_scope.h"
#include "features/auth/domain/auth_repository.h"
#include "features/auth/presentation/auth_cubit.h"

namespace tandiq::testing {

// The sign-in backend of screen tests: the repository under the real
// AuthCubit, without a network. Each request's outcome is set by the test,
// and requests can be held open to show the busy statuses. A successful code
// check signs `user` in, as the backend's session change would.
class FakeSignIn final : public AuthRepository {
public:
    struct SendCall {
        QString email;  // as the use case passes it on: trimmed, lower case
        std::optional<QString> name;
    };

    // The failure message the next requests end with; none for success.
    std::optional<QString> sendFailure;
    std::optional<QString> verifyFailure;
    std::optional<QString> signOutFailure;
    // The user a successful code check signs in.
    AuthUser user{QStringLiteral("ann@example.com"), QStringLiteral("user-1"), QString()};

    // While held, requests stay under way until release().
    void hold() { held_ = true; }
    void release();

    std::vector<SendCall> sendCalls;
    std::vector<QString> verifyCalls;
    int signOutCalls = 0;

    // As if a session arrived from elsewhere.
    void signIn(AuthUser signedIn);

    // The real sign-in holder over this repository, with an account switch
    // that finishes at once.
    static std::shared_ptr<AuthCubit> holderOver(std::shared_ptr<FakeSignIn> repository);

    QCoro::Task<VoidResult> sendCode(QString email, std::optional<QString> name) override;
    QCoro::Task<VoidResult> verifyCode(QString email, QString code) override;
    QCoro::Task<VoidResult> signOut() override;
    std::optional<AuthUser> currentUser() const override { return current_; }
    Stream<std::optional<AuthUser>> changes() override { return changes_.stream(); }

private:
    QCoro::Task<> waitWhileHeld();
    VoidResult outcome(const std::optional<QString>& failure) const;

    bool held_ = false;
    std::vector<std::shared_ptr<StreamController<int>>> waiting_;
    std::optional<AuthUser> current_;
    StreamController<std::optional<AuthUser>> changes_ =
        StreamController<std::optional<AuthUser>>::broadcast();
};

}  // namespace tandiq::testing
