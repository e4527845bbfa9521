/*
 * Parses router locations and writes them back as text. The path gets one normal form but stays
 * percent-encoded, while the query is decoded on the way in and encoded on the way out.
 * AppRouter::refresh() sends its location through both directions.
 */
#include "app/router/location.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tandiq {

Location Location::parse(const QString& location) {
    Location result;
    const qsizetype questionMark = location.indexOf(QLatin1Char('?'));
    QString path = questionMark < 0 ? location : location.left(questionMark);
    if (questionMark >= 0) {
        const QUrlQuery query(location.mid(questionMark + 1));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            result.query.append({key, value});
        }
    }
    // An empty path becomes "/", and "history/" ends up as "/history". The size test in the loop
    // keeps "/" from being chopped to nothing.
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    result.path = path;
    return result;
}

std::optional<QString> Location::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

QString Location::toString() const {
    if (query.isEmpty()) {
        return path;
    }
    QUrlQuery encoded;
    for (const auto& [key, value] : query) {
        // QUrlQuery expects encoded input. A value that is literally "%41" goes out as "%2541";
        // added as it is, it would be read back as "A".
        encoded.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(key)),
                             QString::fromUtf8(QUrl::toPercentEncoding(value)));
    }
    return path + QLatin1Char('?') + encoded.toString(QUrl::FullyEncoded);
}

}  // namespace tandiq
