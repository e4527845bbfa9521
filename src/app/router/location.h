#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tandiq {

// A location of the router: a path with an optional query.
struct Location {
    QString path;  // always begins with "/"; no trailing "/" except for the root
    QList<QPair<QString, QString>> query;  // decoded, in order

    static Location parse(const QString& location);

    // The first value of the query parameter `name`, if present.
    std::optional<QString> queryValue(const QString& name) const;
    QString toString() const;

    bool operator==(const Location&) const = default;
};

}  // namespace tandiq
