/*
 * Shows the sign-in cubit to QML through a copy of the last delivered state. The binding hands
 * each new state to show, which stores it and raises a signal only for the property groups that
 * differ. Calls from QML go straight to the cubit; the asynchronous ones are detached, so their
 * results return as states, not as return values.
 */
#include "features/auth/presentation/qml_auth.h"

#include <QQmlEngine>

#include "core/async/detach.h"
#include "core/di/service_scope.h"
#include "features/auth/presentation/sign_in_code_input.h"

namespace tandiq::qml {

// shown_ takes its first value from binding_, which must therefore be declared before it.
Auth::Auth(std::shared_ptr<AuthCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit), [this](const AuthState& state) { show(state); }),
      shown_(binding_.state()) {}

Auth* Auth::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "Auth");
    // Without a locator for this engine there is no cubit to bind, and QML gets no object.
    if (!locator) {
        return nullptr;
    }
    return new Auth(locator->get<AuthCubit>());
}

void Auth::show(const AuthState& state) {
    // The new state is stored before any signal goes out, because the property getters read shown_
    // while QML reacts to the signal.
    const AuthState before = std::exchange(shown_, state);
    if (before.status != state.status || before.error != state.error) {
        Q_EMIT statusChanged();
    }
    if (before.mode != state.mode || before.email != state.email || before.name != state.name) {
        Q_EMIT formChanged();
    }
    // The status is compared as well as the user, because copyWith keeps the user: a move from
    // signedIn to signedOut that way changes signedIn alone.
    if ((before.status == AuthStatus::signedIn) != (state.status == AuthStatus::signedIn) ||
        before.user != state.user) {
        Q_EMIT userChanged();
    }
}

Auth::Status Auth::status() const {
    switch (state().status) {
        case AuthStatus::signedOut:
            return SignedOut;
        case AuthStatus::sendingCode:
            return SendingCode;
        case AuthStatus::codeSent:
            return CodeSent;
        case AuthStatus::verifying:
            return Verifying;
        case AuthStatus::signedIn:
            return SignedIn;
    }
    return SignedOut;
}

// Read from the delivered state, so it agrees with the status that QML sees at the same moment.
bool Auth::codeStep() const {
    return state().status == AuthStatus::codeSent || state().status == AuthStatus::verifying;
}

bool Auth::busy() const {
    return state().status == AuthStatus::sendingCode || state().status == AuthStatus::verifying;
}

void Auth::sendCode(const QString& email, const QString& name) {
    detach(binding_.cubit().sendCode(email, name));
}

void Auth::resendCode() {
    // The cubit repeats the request with its own stored texts, so nothing is passed from the form.
    detach(binding_.cubit().resendCode());
}

void Auth::verifyCode(const QString& code) {
    detach(binding_.cubit().verifyCode(code));
}

void Auth::changeEmail() {
    binding_.cubit().changeEmail();
}

void Auth::setMode(Mode mode) {
    binding_.cubit().setMode(mode == SignUp ? AuthMode::signUp : AuthMode::logIn);
}

void Auth::signOut() {
    detach(binding_.cubit().signOut());
}

QString Auth::filterCode(const QString& previous, const QString& typed) const {
    return filterCodeInput(previous, typed);
}

}  // namespace tandiq::qml
