/*
 * Stands in for the sign-in backend beneath the real use cases and AuthCubit. Code requests record
 * their call, wait while held, then return the outcome set by the test; a successful check or
 * sign-out also updates the current user and announces it on the changes stream.
 */
#include "ui_support/fake_sign_in.h"

#include "core/error/failure.h"
#include "features/auth/domain/usecases/get_current_user.h"
#include "features/auth/domain/usecases/send_sign_in_code.h"
#include "features/auth/domain/usecases/sign_out.h"
#include "features/auth/domain/usecases/verify_sign_in_code.h"

namespace tandiq::testing {
namespace {

// The account's data needs no switching in screen tests.
class ImmediateAccountScope final : public AccountScope {
public:
    QCoro::Task<> switchTo(std::optional<AuthUser>) override { co_return; }
};

}  // namespace

// All four use cases share the one repository, so what a test sets on it reaches each operation of
// the holder.
std::shared_ptr<AuthCubit> FakeSignIn::holderOver(std::shared_ptr<FakeSignIn> repository) {
    return AuthCubit::create(
        std::make_shared<GetCurrentUser>(repository), std::make_shared<SendSignInCode>(repository),
        std::make_shared<VerifySignInCode>(repository), std::make_shared<SignOut>(repository),
        std::make_shared<ImmediateAccountScope>());
}

void FakeSignIn::release() {
    held_ = false;
    // Emptied before the gates open, so a request that starts waiting during the loop is kept for
    // the next release().
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& gate : waiting) {
        gate->add(1);
    }
}

void FakeSignIn::signIn(AuthUser signedIn) {
    // Set before the change is announced, so a listener asking currentUser() finds the new user.
    current_ = signedIn;
    changes_.add(std::move(signedIn));
}

QCoro::Task<> FakeSignIn::waitWhileHeld() {
    if (!held_) {
        co_return;
    }
    auto gate = std::make_shared<StreamController<int>>();
    waiting_.push_back(gate);
    co_await gate->stream().first();
}

VoidResult FakeSignIn::outcome(const std::optional<QString>& failure) const {
    if (failure) {
        return VoidResult(AuthFailure(*failure));
    }
    return VoidResult(unit);
}

QCoro::Task<VoidResult> FakeSignIn::sendCode(QString email, std::optional<QString> name) {
    sendCalls.push_back({email, name});
    co_await waitWhileHeld();
    co_return outcome(sendFailure);
}

QCoro::Task<VoidResult> FakeSignIn::verifyCode(QString, QString code) {
    verifyCalls.push_back(code);
    co_await waitWhileHeld();
    if (verifyFailure) {
        co_return outcome(verifyFailure);
    }
    // Signs in before returning, so the change is added to the stream ahead of the successful
    // result.
    signIn(user);
    co_return VoidResult(unit);
}

// Does not wait while held, unlike the code requests; on failure the user stays signed in and no
// change is announced.
QCoro::Task<VoidResult> FakeSignIn::signOut() {
    ++signOutCalls;
    if (signOutFailure) {
        co_return outcome(signOutFailure);
    }
    current_.reset();
    changes_.add(std::nullopt);
    co_return VoidResult(unit);
}

}  // namespace tandiq::testing
