/*
 * Holds the sign-in state and moves it along two paths. Calls from the screens emit a busy state,
 * await a use case and emit its outcome. Session changes from the repository's stream go through a
 * queue, where each first switches the account's data and only then may change the state. A
 * successful code check joins the two: it leaves the status at verifying, and the queued change
 * completes the sign-in. Coroutines hold a shared reference to the cubit while they are suspended.
 */
#include "features/auth/presentation/auth_cubit.h"

#include <stdexcept>

#include "core/async/detach.h"
#include "core/async/escaped_exception.h"
#include "core/database/sqlite/database_exception.h"
#include "core/l10n/app_localizations.h"

namespace tandiq {
namespace {

AuthState initialStateFor(const std::optional<AuthUser>& user) {
    return user ? AuthState::signedInAs(*user) : AuthState::initial();
}

}  // namespace

std::shared_ptr<AuthCubit> AuthCubit::create(std::shared_ptr<GetCurrentUser> getCurrentUser,
                                             std::shared_ptr<SendSignInCode> sendSignInCode,
                                             std::shared_ptr<VerifySignInCode> verifySignInCode,
                                             std::shared_ptr<SignOut> signOut,
                                             std::shared_ptr<AccountScope> scope) {
    // Listening needs a weak reference to the cubit, which exists only once a shared_ptr owns it,
    // so it cannot start in the constructor. The constructor is private, which rules out
    // make_shared.
    std::shared_ptr<AuthCubit> cubit(
        new AuthCubit(std::move(getCurrentUser), std::move(sendSignInCode),
                      std::move(verifySignInCode), std::move(signOut), std::move(scope)));
    cubit->listenToChanges();
    return cubit;
}

// The base class is initialised before the members, so getCurrentUser is still filled when the
// first state is read from it and is moved away only afterwards.
AuthCubit::AuthCubit(std::shared_ptr<GetCurrentUser> getCurrentUser,
                     std::shared_ptr<SendSignInCode> sendSignInCode,
                     std::shared_ptr<VerifySignInCode> verifySignInCode,
                     std::shared_ptr<SignOut> signOut, std::shared_ptr<AccountScope> scope)
    : Cubit<AuthState>(initialStateFor(getCurrentUser->call())),
      getCurrentUser_(std::move(getCurrentUser)),
      sendSignInCode_(std::move(sendSignInCode)),
      verifySignInCode_(std::move(verifySignInCode)),
      signOut_(std::move(signOut)),
      scope_(std::move(scope)) {}

void AuthCubit::listenToChanges() {
    // The cubit owns the subscription, so a strong reference in its callback would form a cycle
    // and keep the cubit alive for good.
    const std::weak_ptr<AuthCubit> weak = sharedFromThis<AuthCubit>();
    changes_ = getCurrentUser_->changes().listen([weak](const std::optional<AuthUser>& user) {
        if (const auto self = weak.lock()) {
            self->enqueue(user);
        }
    });
}

void AuthCubit::enqueue(std::optional<AuthUser> user) {
    if (isClosed()) {
        return;
    }
    pending_.push_back(std::move(user));
    // One handler at a time drains the queue; a change that arrives while it is suspended is only
    // queued, and the running loop picks it up.
    if (!handling_) {
        detach(handleChanges());
    }
}

QCoro::Task<> AuthCubit::handleChanges() {
    const auto self = sharedFromThis<AuthCubit>();
    handling_ = true;
    // Closing ends the loop after the current change, and whatever is still queued is dropped.
    while (!pending_.empty() && !isClosed()) {
        std::optional<AuthUser> user = std::move(pending_.front());
        pending_.pop_front();
        co_await handle(std::move(user));
    }
    handling_ = false;
}

// Exceptions from the switch are all caught here, because one that escaped would leave handling_
// set and later changes would queue up without being handled.
QCoro::Task<> AuthCubit::handle(std::optional<AuthUser> user) {
    bool switched = true;
    QString failure = appMessages().authAccountNotOpened();
    try {
        co_await scope_->switchTo(user);
    } catch (const UnreadableDatabaseException& error) {
        // Handlers are tried in order, so this one stands ahead of the broader ones to get its
        // message with the path and reason shown.
        switched = false;  // the account's file is there but cannot be read
        failure = appMessages().appDataFileUnreadable(error.path(), error.reason());
    } catch (const DatabaseException&) {
        switched = false;  // the account's file could not be opened or adopted
    } catch (const std::runtime_error&) {
        switched = false;  // the platform refused (a full disk, a locked folder)
    } catch (...) {
        // Not one of the expected kinds, so it is reported as well as counted as a failed switch.
        reportEscapedException(std::current_exception());
        switched = false;
    }
    // The cubit may have been closed while the switch was awaited.
    if (isClosed()) {
        co_return;
    }
    if (switched) {
        // A change to nobody resets only a signed-in state; a form halfway through a code request
        // keeps its step and typed texts.
        if (user) {
            emit(AuthState::signedInAs(*user));
        } else if (state().status == AuthStatus::signedIn) {
            emit(AuthState::initial());
        }
        co_return;
    }
    // A failed switch drops the change, but never leaves the form waiting for
    // ever nor shows an account as signed in whose data is not open.
    if (user && state().status == AuthStatus::verifying) {
        // A change to nobody raised by this sign-out waits in the queue, as handling_ is still
        // set. When its turn comes the status is codeSent, not signedIn, so the message below
        // stays.
        co_await signOut_->call();
        // The session is ended so that a new code can try again.
        emit(state().copyWith(AuthStatus::codeSent, std::nullopt, failure));
    } else if (!user && state().status == AuthStatus::signedIn) {
        emit(AuthState::initial());
    }
}

QCoro::Task<> AuthCubit::sendCode(QString email, QString name) {
    const auto self = sharedFromThis<AuthCubit>();
    // Built from defaults rather than with copyWith, so an earlier user and error are dropped and
    // only the mode carries over.
    AuthState sending;
    sending.status = AuthStatus::sendingCode;
    sending.mode = state().mode;
    sending.email = email;
    sending.name = name;
    emit(sending);
    std::optional<QString> nameToSend;
    // In log-in mode the name stays in the state but is not sent; SendSignInCode would refuse an
    // empty one.
    if (sending.mode == AuthMode::signUp) {
        nameToSend = name;
    }
    // Named, not a braced temporary inside co_await: g++ 12 mishandles those.
    SendSignInCodeParams params{email, nameToSend};
    const VoidResult result = co_await sendSignInCode_->call(std::move(params));
    if (result.isFailure()) {
        emit(state().copyWith(AuthStatus::signedOut, std::nullopt, result.failure().message()));
    } else {
        emit(state().copyWith(AuthStatus::codeSent));
    }
}

QCoro::Task<> AuthCubit::resendCode() {
    const auto self = sharedFromThis<AuthCubit>();
    // Repeats the whole request with the texts held in the state, so a failure here also leads
    // back to the address step.
    co_await sendCode(state().email, state().name);
}

QCoro::Task<> AuthCubit::verifyCode(QString code) {
    const auto self = sharedFromThis<AuthCubit>();
    // handle looks for this status to tell that a failed switch belongs to a code being checked.
    emit(state().copyWith(AuthStatus::verifying));
    VerifySignInCodeParams params{state().email, code};
    const VoidResult result = co_await verifySignInCode_->call(std::move(params));
    if (result.isFailure()) {
        emit(state().copyWith(AuthStatus::codeSent, std::nullopt, result.failure().message()));
    }
    // On success the status stays verifying until the new session's change has
    // switched the account.
}

// Returns to the address step with the typed texts kept and the last error cleared.
void AuthCubit::changeEmail() {
    emit(state().copyWith(AuthStatus::signedOut));
}

void AuthCubit::setMode(AuthMode mode) {
    emit(state().copyWith(AuthStatus::signedOut, mode));
}

QCoro::Task<> AuthCubit::signOut() {
    const auto self = sharedFromThis<AuthCubit>();
    const VoidResult result = co_await signOut_->call();
    if (result.isFailure()) {
        // No new status is given, so a signed-in state stays signed in and only gains the message.
        emit(state().copyWith(std::nullopt, std::nullopt, result.failure().message()));
    } else {
        // The form resets without waiting for the stream; a change to nobody that follows still
        // switches the data but finds no signed-in state to reset.
        emit(AuthState::initial());
    }
}

QCoro::Task<> AuthCubit::close() {
    const auto self = sharedFromThis<AuthCubit>();
    // The subscription is ended before the states are closed, so that no further change comes in
    // afterwards.
    co_await changes_.cancel();
    closeStates();
}

}  // namespace tandiq
