#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include <QCoroTask>

#include "core/async/subscription.h"
#include "features/auth/presentation/auth_port.h"
#include "features/auth/presentation/auth_state.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {

// The sign-in state holder as QML sees it (the singleton Auth): the form's
// step, whether it is busy, the texts of the last code request, the error,
// the signed-in user, and the holder's operations.
class AuthViewModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Auth)
    QML_SINGLETON
    // Enumerations reach QML as int, compared with the Q_ENUM values
    // (Auth.CodeSent), so QML's type checks see a plain number.
    Q_PROPERTY(int status READ status NOTIFY stateChanged)
    Q_PROPERTY(int mode READ mode NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY stateChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY stateChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY stateChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY stateChanged)

public:
    enum Status { SignedOut, SendingCode, CodeSent, Verifying, SignedIn };
    Q_ENUM(Status)
    enum Mode { LogIn, SignUp };
    Q_ENUM(Mode)

    explicit AuthViewModel(std::shared_ptr<AuthPort> port, QObject* parent = nullptr);
    ~AuthViewModel() override;

    // The view model of the engine's service scope, over its AuthPort.
    static AuthViewModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Status status() const;
    Mode mode() const;
    QString email() const { return state_.email; }
    QString name() const { return state_.name; }
    QString error() const { return state_.error.value_or(QString()); }
    bool hasError() const { return state_.error.has_value(); }
    // The code step: a code was sent and is awaited or being checked.
    bool codeStep() const;
    // A code request or check is under way.
    bool busy() const;
    bool signedIn() const { return state_.status == AuthStatus::signedIn; }
    bool hasUser() const { return state_.user.has_value(); }
    QString userEmail() const { return state_.user ? state_.user->email : QString(); }
    QString userName() const { return state_.user ? state_.user->name : QString(); }

    const AuthState& state() const { return state_; }

    Q_INVOKABLE void sendCode(const QString& email, const QString& name);
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void verifyCode(const QString& code);
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void setMode(int mode);
    Q_INVOKABLE void signOut();
    // The code field's text after an edit: digits only, at most ten.
    Q_INVOKABLE QString filterCode(const QString& previous, const QString& typed) const;

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<AuthPort> port_;
    AuthState state_;
    Subscription subscription_;
};

}  // namespace tandiq
