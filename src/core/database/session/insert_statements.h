#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

#include "core/database/schema/column_values.h"
#include "core/database/schema/table_info.h"

namespace tandiq {

// The INSERT text of each set of columns a table is written with, made once:
// a write of many rows, or of a row of a shape written before, builds no SQL.
// The texts depend only on the schema, so they outlive a change of file.
class InsertStatements {
public:
    // "INSERT INTO table (columns…) VALUES (?, …)" for the columns of `values`,
    // in their order, or "… DEFAULT VALUES" when there are none.
    QString sqlFor(const TableInfo& table, const ColumnValues& values);

    // The same text, made afresh (for statements that go on from it).
    static QString build(const TableInfo& table, const ColumnValues& values);

private:
    struct Shape {
        std::vector<QString> columns;
        QString sql;
    };

    // A table is written with few sets of columns: a look along them is enough.
    std::unordered_map<const TableSchema*, std::vector<Shape>> shapes_;
};

}  // namespace tandiq
