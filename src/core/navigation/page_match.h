#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace tandiq {

// One page of a matched location: the screen, its key (the location it was
// matched at, with parameters filled in), its path parameters and the
// location's query.
struct PageMatch {
    QString page;
    QString key;
    QMap<QString, QString> pathParameters;
    QList<QPair<QString, QString>> query;

    // The path parameter "id" as a whole number; -1 names no row.
    qint64 id() const;
    // The query parameter `key`'s value (a parameter given twice counts with
    // its last value); none when the query does not have it.
    std::optional<QString> queryValue(const QString& key) const;

    bool operator==(const PageMatch&) const = default;
};

// A whole number written in decimal with an optional sign, nothing else;
// none for any other text and for a number that does not fit 64 bits.
std::optional<qint64> parseWholeNumber(const QString& text);

}  // namespace tandiq
