#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/database/schema/column_values.h"
#include "core/database/schema/table_schema.h"
#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// The present entries of a companion as the SQL values they are stored as, in
// declared order, with a bit per entry saying which are present: bit i for the
// table's column i, the bit after the last column for the row id. A write sends
// the values straight to its statement and picks the statement by the bits, so
// no column names are built or compared per row; one buffer serves many rows.
struct EncodedRow {
    std::uint64_t present = 0;
    std::vector<SqlValue> values;

    void clear() {
        present = 0;
        values.clear();
    }
    // Stores `value` as SqlValue stores it (see its constructors), in place.
    template <class T>
    void add(int entry, const T& value) {
        present |= std::uint64_t{1} << entry;
        values.emplace_back(value);
    }
};

// The SQL names of the entries whose bits are set in `present`, in declared order.
QStringList entryNames(const TableSchema& schema, std::uint64_t present);

// The same entries keyed by their SQL names.
ColumnValues toColumnValues(const TableSchema& schema, const EncodedRow& row);

}  // namespace tandiq
