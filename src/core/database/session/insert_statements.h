#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/database/schema/column_values.h"
#include "core/database/schema/table_info.h"

namespace tandiq {

// The INSERT text of each set of entries a table is written with, made once:
// a write of many rows, or of a row of a shape written before, builds no SQL.
// The texts depend only on the schema, so they outlive a change of file.
class InsertStatements {
public:
    // "INSERT INTO table (entries…, uid) VALUES (?, …)" for the entries whose
    // bits are set in `present` (see EncodedRow), in declared order, then the
    // row uid when `withUid`; "… DEFAULT VALUES" when there are none. The text
    // stays valid until the next call.
    const QString& sqlFor(const TableInfo& table, std::uint64_t present, bool withUid);

    // The same text for the columns of `values`, in their order, made afresh
    // (for statements that go on from it).
    static QString build(const TableInfo& table, const ColumnValues& values);

private:
    static QString build(const TableInfo& table, const QStringList& columns);

    struct Shape {
        std::uint64_t present;
        bool withUid;
        QString sql;
    };

    // A table is written with few sets of entries: a look along them is enough.
    std::unordered_map<const TableSchema*, std::vector<Shape>> shapes_;
};

}  // namespace tandiq
