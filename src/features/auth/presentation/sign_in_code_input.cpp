/*
 * Keeps the ASCII digits of an edit in their order, so a pasted "123 456" becomes "123456"; digits
 * of other scripts are dropped as well.
 */
#include "features/auth/presentation/sign_in_code_input.h"

namespace tandiq {

QString filterCodeInput(const QString& previous, const QString& typed) {
    QString digits;
    digits.reserve(typed.size());
    for (const QChar ch : typed) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digits.append(ch);
        }
    }
    if (digits.size() <= kMaxCodeDigits) {
        return digits;
    }
    if (previous.size() >= kMaxCodeDigits) {
        return previous;
    }
    return digits.left(kMaxCodeDigits);
}

}  // namespace tandiq
