/*
 * Plays the sign-in steps by emitting states directly: a request records its call, emits its busy
 * status, waits while the fake is held, then emits success or the failure the test set. Sign-out,
 * mode and e-mail changes skip the wait.
 */
#include "ui_support/fake_auth_cubit.h"

namespace tandiq::testing {

void FakeAuthCubit::release() {
    held_ = false;
    // Taken out before waking, so a request that a woken coroutine starts under a new hold() joins
    // the fresh list, not the one being looped over.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& gate : waiting) {
        gate->add(1);
    }
}

QCoro::Task<> FakeAuthCubit::waitWhileHeld() {
    if (!held_) {
        co_return;
    }
    auto gate = std::make_shared<StreamController<int>>();
    waiting_.push_back(gate);
    co_await gate->stream().first();
}

QCoro::Task<> FakeAuthCubit::sendCode(QString email, QString name) {
    // Keeps the cubit alive in the coroutine frame while the request is held.
    auto self = sharedFromThis<FakeAuthCubit>();
    self->sendCalls.push_back({email, name});
    AuthState sending;
    sending.status = AuthStatus::sendingCode;
    sending.mode = self->state().mode;
    sending.email = email;
    sending.name = name;
    self->emit(sending);
    co_await self->waitWhileHeld();
    // Read only after the wait, so a test can still choose the outcome while the request is held.
    if (self->sendFailure) {
        self->emit(self->state().copyWith(AuthStatus::signedOut, std::nullopt, self->sendFailure));
    } else {
        self->emit(self->state().copyWith(AuthStatus::codeSent));
    }
}

QCoro::Task<> FakeAuthCubit::resendCode() {
    // The resend goes through sendCode, so it adds to sendCalls as well.
    ++resendCalls;
    return sendCode(state().email, state().name);
}

QCoro::Task<> FakeAuthCubit::verifyCode(QString code) {
    auto self = sharedFromThis<FakeAuthCubit>();
    self->verifyCalls.push_back(code);
    self->emit(self->state().copyWith(AuthStatus::verifying));
    co_await self->waitWhileHeld();
    if (self->verifyFailure) {
        self->emit(self->state().copyWith(AuthStatus::codeSent, std::nullopt, self->verifyFailure));
    } else {
        self->emit(AuthState::signedInAs(self->user));
    }
}

void FakeAuthCubit::changeEmail() {
    ++changeEmailCalls;
    emit(state().copyWith(AuthStatus::signedOut));
}

void FakeAuthCubit::setMode(AuthMode mode) {
    modeCalls.push_back(mode);
    emit(state().copyWith(AuthStatus::signedOut, mode));
}

QCoro::Task<> FakeAuthCubit::signOut() {
    auto self = sharedFromThis<FakeAuthCubit>();
    ++self->signOutCalls;
    if (self->signOutFailure) {
        self->emit(self->state().copyWith(std::nullopt, std::nullopt, self->signOutFailure));
    } else {
        self->emit(AuthState::initial());
    }
    co_return;
}

}  // namespace tandiq::testing
