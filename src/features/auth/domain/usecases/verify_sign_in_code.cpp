/*
 * Checks a typed code locally and passes it on only when it has the right form, so "123 456" goes
 * out as 123456 while "12345" fails at once with a message.
 */
#include "features/auth/domain/usecases/verify_sign_in_code.h"

#include <QRegularExpression>

namespace tandiq {

VerifySignInCode::VerifySignInCode(std::shared_ptr<AuthRepository> repository)
    : repository_(std::move(repository)) {}

QCoro::Task<VoidResult> VerifySignInCode::call(VerifySignInCodeParams params) {
    // Unicode-aware: every space character counts, not only the ASCII ones.
    static const QRegularExpression whiteSpace(QStringLiteral(R"(\s)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // The $ would also match before a final line break, but all white space has been removed by
    // the time this is applied.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{6,10}$"));
    const std::shared_ptr<AuthRepository> repository = repository_;
    QString code = params.code;
    code.remove(whiteSpace);
    if (!digits.match(code).hasMatch()) {
        co_return AuthFailure(QStringLiteral("Enter the code from the email."));
    }
    // The address is trimmed and lower-cased just as SendSignInCode does it, so both requests name
    // the same account.
    co_return co_await repository->verifyCode(params.email.trimmed().toLower(), code);
}

}  // namespace tandiq
