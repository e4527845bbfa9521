/*
 * Makes INSERT texts with one placeholder per column and remembers them by schema, set of entries
 * and uid flag. A lookup scans the shapes known for the schema and builds a text only on a miss.
 * The remembered and the fresh way both end in the same column-list builder.
 */
#include "core/database/session/insert_statements.h"

#include "core/database/schema/encoded_row.h"
#include "core/database/schema/sql_identifier.h"

namespace tandiq {

const QString& InsertStatements::sqlFor(const TableInfo& table, std::uint64_t present,
                                        bool withUid) {
    // The key is the schema's address, so a schema has to stay in place while its texts are used.
    std::vector<Shape>& shapes = shapes_[&table.schema()];
    for (const Shape& shape : shapes) {
        if (shape.present == present && shape.withUid == withUid) {
            return shape.sql;
        }
    }
    QStringList columns = entryNames(table.schema(), present);
    if (withUid) {
        columns.append(QStringLiteral("uid"));
    }
    shapes.push_back({present, withUid, build(table, columns)});
    return shapes.back().sql;
}

QString InsertStatements::build(const TableInfo& table, const ColumnValues& values) {
    QStringList columns;
    for (const ColumnValue& each : values) {
        columns.append(each.column);
    }
    return build(table, columns);
}

QString InsertStatements::build(const TableInfo& table, const QStringList& columns) {
    const QString name = quoteIdentifier(table.actualTableName());
    if (columns.empty()) {
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name);
    }
    QStringList names;
    QStringList marks;
    for (const QString& each : columns) {
        names.append(quoteIdentifier(each));
        marks.append(QStringLiteral("?"));
    }
    // All three parts go in at one pass, so a "%2" inside a name stays as it is.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace tandiq
