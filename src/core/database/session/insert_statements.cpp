#include "core/database/session/insert_statements.h"

#include <QStringList>
#include <algorithm>

#include "core/database/schema/sql_identifier.h"

namespace tandiq {

namespace {

bool sameColumns(const std::vector<QString>& columns, const ColumnValues& values) {
    return std::equal(
        columns.begin(), columns.end(), values.begin(), values.end(),
        [](const QString& column, const ColumnValue& value) { return column == value.column; });
}

}  // namespace

QString InsertStatements::sqlFor(const TableInfo& table, const ColumnValues& values) {
    std::vector<Shape>& shapes = shapes_[&table.schema()];
    for (const Shape& shape : shapes) {
        if (sameColumns(shape.columns, values)) {
            return shape.sql;
        }
    }
    Shape& added = shapes.emplace_back();
    for (const ColumnValue& value : values) {
        added.columns.push_back(value.column);
    }
    added.sql = build(table, values);
    return added.sql;
}

QString InsertStatements::build(const TableInfo& table, const ColumnValues& values) {
    const QString name = quoteIdentifier(table.actualTableName());
    if (values.empty()) {
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name);
    }
    QStringList names;
    QStringList marks;
    for (const ColumnValue& each : values) {
        names.append(quoteIdentifier(each.column));
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace tandiq
