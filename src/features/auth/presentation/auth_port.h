#pragma once

#include <QString>
#include <memory>
#include <utility>

#include <QCoroTask>

#include "core/async/stream.h"
#include "features/auth/presentation/auth_state.h"

namespace tandiq {

// What the screens use of the sign-in state holder: its state, its states
// and its operations. AuthPort::of binds the process's AuthCubit (or a test's
// stand-in with the same operations) to it.
class AuthPort {
public:
    virtual ~AuthPort() = default;

    virtual AuthState state() const = 0;
    virtual Stream<AuthState> states() const = 0;
    virtual QCoro::Task<> sendCode(QString email, QString name) = 0;
    virtual QCoro::Task<> resendCode() = 0;
    virtual QCoro::Task<> verifyCode(QString code) = 0;
    virtual void changeEmail() = 0;
    virtual void setMode(AuthMode mode) = 0;
    virtual QCoro::Task<> signOut() = 0;

    template <class Holder>
    static std::shared_ptr<AuthPort> of(std::shared_ptr<Holder> holder);
};

// The port over a holder with the sign-in holder's operations.
template <class Holder>
class HolderAuthPort final : public AuthPort {
public:
    explicit HolderAuthPort(std::shared_ptr<Holder> holder) : holder_(std::move(holder)) {}

    AuthState state() const override { return holder_->state(); }
    Stream<AuthState> states() const override { return holder_->stream(); }
    QCoro::Task<> sendCode(QString email, QString name) override {
        return holder_->sendCode(std::move(email), std::move(name));
    }
    QCoro::Task<> resendCode() override { return holder_->resendCode(); }
    QCoro::Task<> verifyCode(QString code) override { return holder_->verifyCode(std::move(code)); }
    void changeEmail() override { holder_->changeEmail(); }
    void setMode(AuthMode mode) override { holder_->setMode(mode); }
    QCoro::Task<> signOut() override { return holder_->signOut(); }

private:
    std::shared_ptr<Holder> holder_;
};

template <class Holder>
std::shared_ptr<AuthPort> AuthPort::of(std::shared_ptr<Holder> holder) {
    return std::make_shared<HolderAuthPort<Holder>>(std::move(holder));
}

}  // namespace tandiq
