#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "features/auth/presentation/auth_cubit.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq::qml {

// The sign-in holder as QML sees it (singleton Auth): where the form stands,
// what the last code request was for, who is signed in, and the holder's
// operations. Each group of properties that changes together has one change
// signal, raised only when a property of that group changed.
class Auth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The form's step and its outcome.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // A code was sent and is awaited or being checked.
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY statusChanged)
    // A code request or check is under way.
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged)
    // The last failure's message, shown as it stands; empty without one.
    Q_PROPERTY(QString error READ error NOTIFY statusChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY statusChanged)
    // What the form was last filled with: log in or sign up, the address and
    // the name as typed.
    Q_PROPERTY(Mode mode READ mode NOTIFY formChanged)
    Q_PROPERTY(QString email READ email NOTIFY formChanged)
    Q_PROPERTY(QString name READ name NOTIFY formChanged)
    // The signed-in user (empty texts when nobody is).
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)

public:
    enum Status { SignedOut, SendingCode, CodeSent, Verifying, SignedIn };
    Q_ENUM(Status)
    enum Mode { LogIn, SignUp };
    Q_ENUM(Mode)

    explicit Auth(std::shared_ptr<AuthCubit> cubit, QObject* parent = nullptr);

    // The object over the AuthCubit of the engine's service scope.
    static Auth* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Status status() const;
    bool codeStep() const;
    bool busy() const;
    QString error() const { return state().error.value_or(QString()); }
    bool hasError() const { return state().error.has_value(); }
    Mode mode() const { return state().mode == AuthMode::signUp ? SignUp : LogIn; }
    QString email() const { return state().email; }
    QString name() const { return state().name; }
    bool signedIn() const { return state().status == AuthStatus::signedIn; }
    bool hasUser() const { return state().user.has_value(); }
    QString userEmail() const { return state().user ? state().user->email : QString(); }
    QString userName() const { return state().user ? state().user->name : QString(); }

    Q_INVOKABLE void sendCode(const QString& email, const QString& name);
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void verifyCode(const QString& code);
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void setMode(tandiq::qml::Auth::Mode mode);
    Q_INVOKABLE void signOut();
    // The code field's text after an edit: digits only, at most ten.
    Q_INVOKABLE QString filterCode(const QString& previous, const QString& typed) const;

Q_SIGNALS:
    void statusChanged();
    void formChanged();
    void userChanged();

private:
    const AuthState& state() const { return shown_; }
    void show(const AuthState& state);

    CubitBinding<AuthCubit> binding_;
    // The state the properties show: the last one delivered, so QML sees
    // every state in turn (a request that is sent at once still passes
    // through its busy state), and the groups it changed are announced.
    AuthState shown_;
};

}  // namespace tandiq::qml
