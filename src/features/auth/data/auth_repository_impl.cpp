/*
 * Puts the authentication service behind results instead of exceptions. The three operations that
 * return a task pass it through one guard, which awaits it and turns whatever it throws into a
 * failure; the current user and the stream of changes are handed on as they come.
 */
#include "features/auth/data/auth_repository_impl.h"

#include "core/backend/backend_exceptions.h"
#include "core/l10n/app_localizations.h"

namespace tandiq {

QString authErrorMessage(const QString& message, const std::optional<QString>& status,
                         const std::optional<QString>& code) {
    // Codes are tested before statuses, so invalid credentials keep their own message even when
    // the status is 401. An absent code or status equals none of these strings, and an error that
    // matches nothing keeps its own message.
    if (code == QStringLiteral("otp_disabled") || code == QStringLiteral("signup_disabled") ||
        code == QStringLiteral("user_not_found")) {
        return QStringLiteral("No account with this email yet. Use Sign up first.");
    }
    if (code == QStringLiteral("invalid_credentials")) {
        return QStringLiteral("Wrong email or password.");
    }
    if (status == QStringLiteral("429")) {
        return QStringLiteral("Too many emails. Wait a few minutes, then resend the code.");
    }
    if (status == QStringLiteral("403") || status == QStringLiteral("401")) {
        return QStringLiteral("That code is wrong or has expired. Request a new one.");
    }
    return message;
}

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthService> service)
    : service_(std::move(service)) {}

QCoro::Task<VoidResult> AuthRepositoryImpl::guard(QCoro::Task<> call) {
    try {
        // An exception from the task surfaces at this await, inside the try block.
        co_await std::move(call);
        co_return unit;
    } catch (const AuthApiException& error) {
        co_return AuthFailure(authErrorMessage(error.message(), error.status(), error.code()));
    } catch (const SocketException&) {
        co_return NetworkFailure();
    } catch (const std::exception& error) {
        co_return UnknownFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        co_return UnknownFailure(appMessages().appUnknownError());
    }
}

QCoro::Task<VoidResult> AuthRepositoryImpl::sendCode(QString email, std::optional<QString> name) {
    // The local copy lives in the coroutine's frame, so the service stays alive while the call is
    // suspended, even if this repository is destroyed meanwhile.
    const std::shared_ptr<AuthService> service = service_;
    co_return co_await guard(service->sendCode(std::move(email), std::move(name)));
}

QCoro::Task<VoidResult> AuthRepositoryImpl::verifyCode(QString email, QString code) {
    const std::shared_ptr<AuthService> service = service_;
    co_return co_await guard(service->verifyCode(std::move(email), std::move(code)));
}

QCoro::Task<VoidResult> AuthRepositoryImpl::signOut() {
    const std::shared_ptr<AuthService> service = service_;
    co_return co_await guard(service->signOut());
}

std::optional<AuthUser> AuthRepositoryImpl::currentUser() const {
    return service_->currentUser();
}

Stream<std::optional<AuthUser>> AuthRepositoryImpl::changes() {
    return service_->changes();
}

}  // namespace tandiq
