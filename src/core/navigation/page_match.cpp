#include "core/navigation/page_match.h"

#include <QRegularExpression>

namespace tandiq {

std::optional<qint64> parseWholeNumber(const QString& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

qint64 PageMatch::id() const {
    return parseWholeNumber(pathParameters.value(QStringLiteral("id"))).value_or(-1);
}

qint64 PageMatch::minutes() const {
    // A parameter given twice counts with its last value.
    std::optional<QString> minutes;
    for (const auto& [key, value] : query) {
        if (key == QStringLiteral("minutes")) {
            minutes = value;
        }
    }
    return minutes ? parseWholeNumber(*minutes).value_or(30) : 30;
}

}  // namespace tandiq
