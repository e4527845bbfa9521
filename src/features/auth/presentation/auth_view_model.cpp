/*
 * Mirrors the port's state for QML. The constructor takes a snapshot, then each delivered state
 * replaces it and raises the single stateChanged signal, on which every property is read again.
 * Calls from QML go the other way, to the port; the asynchronous ones are detached, and their
 * outcome is seen only in later states.
 */
#include "features/auth/presentation/auth_view_model.h"

#include <QQmlEngine>

#include "core/async/detach.h"
#include "core/di/service_scope.h"
#include "features/auth/presentation/sign_in_code_input.h"

namespace tandiq {

// The parameter has been moved from by the time state_ is set, so the member port_ is read, which
// relies on port_ being declared before state_.
AuthViewModel::AuthViewModel(std::shared_ptr<AuthPort> port, QObject* parent)
    : QObject(parent), port_(std::move(port)), state_(port_->state()) {
    subscription_ = port_->states().listen([this](const AuthState& state) {
        state_ = state;
        Q_EMIT stateChanged();
    });
}

AuthViewModel::~AuthViewModel() {
    // A destructor cannot await, so the cancellation is started and left to finish by itself.
    detach(subscription_.cancel());
}

AuthViewModel* AuthViewModel::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "Auth");
    // Without a locator for this engine there is no port to bind, and QML gets no object.
    if (!locator) {
        return nullptr;
    }
    return new AuthViewModel(locator->get<AuthPort>());
}

AuthViewModel::Status AuthViewModel::status() const {
    switch (state_.status) {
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
    // Reached only by a value outside the enumeration, as each named status returns above.
    return SignedOut;
}

AuthViewModel::Mode AuthViewModel::mode() const {
    return state_.mode == AuthMode::signUp ? SignUp : LogIn;
}

bool AuthViewModel::codeStep() const {
    return state_.status == AuthStatus::codeSent || state_.status == AuthStatus::verifying;
}

bool AuthViewModel::busy() const {
    return state_.status == AuthStatus::sendingCode || state_.status == AuthStatus::verifying;
}

void AuthViewModel::sendCode(const QString& email, const QString& name) {
    detach(port_->sendCode(email, name));
}

void AuthViewModel::resendCode() {
    detach(port_->resendCode());
}

void AuthViewModel::verifyCode(const QString& code) {
    detach(port_->verifyCode(code));
}

void AuthViewModel::changeEmail() {
    port_->changeEmail();
}

void AuthViewModel::setMode(int mode) {
    // QML passes a plain number, and anything other than SignUp counts as log in.
    port_->setMode(mode == SignUp ? AuthMode::signUp : AuthMode::logIn);
}

void AuthViewModel::signOut() {
    detach(port_->signOut());
}

QString AuthViewModel::filterCode(const QString& previous, const QString& typed) const {
    return filterCodeInput(previous, typed);
}

}  // namespace tandiq
