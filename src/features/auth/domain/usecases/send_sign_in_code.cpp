/*
 * Turns the typed texts into a code request: the address is trimmed and lower-cased, a given name
 * is trimmed, and input that fails a check comes back as a failure without the repository being
 * asked.
 */
#include "features/auth/domain/usecases/send_sign_in_code.h"

#include <QRegularExpression>

namespace tandiq {

SendSignInCode::SendSignInCode(std::shared_ptr<AuthRepository> repository)
    : repository_(std::move(repository)) {}

QCoro::Task<VoidResult> SendSignInCode::call(SendSignInCodeParams params) {
    // Unicode-aware, so a no-break or thin space inside the address is white space too.
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // The coroutine holds its own reference, so the repository outlives the awaited call even if
    // this object is destroyed meanwhile.
    const std::shared_ptr<AuthRepository> repository = repository_;
    const QString email = params.email.trimmed().toLower();
    std::optional<QString> name;
    // An absent name is passed on as absent, while a given one that is blank after trimming is
    // refused, ahead of any complaint about the address.
    if (params.name) {
        name = params.name->trimmed();
        if (name->isEmpty()) {
            co_return AuthFailure(QStringLiteral("Enter your name."));
        }
    }
    if (!address.match(email).hasMatch()) {
        co_return AuthFailure(QStringLiteral("Enter a valid email address."));
    }
    co_return co_await repository->sendCode(email, name);
}

}  // namespace tandiq
