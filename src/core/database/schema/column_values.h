#pragma once

#include <QString>
#include <vector>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// The present entries of a companion, keyed by SQL column name, in declared order.
struct ColumnValue {
    QString column;
    SqlValue value;

    bool operator==(const ColumnValue&) const = default;
};

using ColumnValues = std::vector<ColumnValue>;

size_t hashColumnValues(const ColumnValues& values, size_t seed = 0);

}  // namespace tandiq
