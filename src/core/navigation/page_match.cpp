/*
 * Turns the text of a matched location into values: a path's "id" becomes a 64-bit integer, and a
 * query key is looked up by scanning the whole list.
 */
#include "core/navigation/page_match.h"

#include <QRegularExpression>

namespace tandiq {

std::optional<qint64> parseWholeNumber(const QString& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The pattern limits no length: 9223372036854775808 passes it, fails here and gives none.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

qint64 PageMatch::id() const {
    return parseWholeNumber(pathParameters.value(QStringLiteral("id"))).value_or(-1);
}

std::optional<QString> PageMatch::queryValue(const QString& key) const {
    std::optional<QString> last;
    for (const auto& [name, value] : query) {
        if (name == key) {
            last = value;
        }
    }
    return last;
}

}  // namespace tandiq
