#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <QCoroTask>

#include "core/async/cubit.h"
#include "features/auth/presentation/auth_state.h"

namespace tandiq::testing {

// A sign-in holder for screen tests with the operations of AuthCubit and its
// state changes, but no backend: each request's outcome is set by the test,
// and a request can be held open to show the busy statuses.
class FakeAuthCubit final : public Cubit<AuthState> {
public:
    struct SendCall {
        QString email;
        QString name;
    };

    static std::shared_ptr<FakeAuthCubit> create(AuthState initial = AuthState::initial()) {
        return std::shared_ptr<FakeAuthCubit>(new FakeAuthCubit(std::move(initial)));
    }

    // The failure message the next requests end with; none for success.
    std::optional<QString> sendFailure;
    std::optional<QString> verifyFailure;
    std::optional<QString> signOutFailure;
    // The user a successful code check signs in.
    AuthUser user{QStringLiteral("ann@example.com"), QStringLiteral("user-1"), QString()};

    // While held, requests stay under way until release().
    void hold() { held_ = true; }
    void release();
    bool isHeld() const { return held_; }

    std::vector<SendCall> sendCalls;
    std::vector<QString> verifyCalls;
    int resendCalls = 0;
    int signOutCalls = 0;
    std::vector<AuthMode> modeCalls;
    int changeEmailCalls = 0;

    QCoro::Task<> sendCode(QString email, QString name);
    QCoro::Task<> resendCode();
    QCoro::Task<> verifyCode(QString code);
    void changeEmail();
    void setMode(AuthMode mode);
    QCoro::Task<> signOut();

    // As if a session arrived from elsewhere (after the account switch).
    void signIn(AuthUser signedIn) { emit(AuthState::signedInAs(std::move(signedIn))); }

private:
    explicit FakeAuthCubit(AuthState initial) : Cubit(std::move(initial)) {}
    QCoro::Task<> waitWhileHeld();

    bool held_ = false;
    std::vector<std::shared_ptr<StreamController<int>>> waiting_;
};

}  // namespace tandiq::testing
