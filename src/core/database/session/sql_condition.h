#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// A WHERE condition: SQL text written in our code with "?" placeholders, and the
// values bound to them. Data never becomes part of the text.
struct SqlCondition {
    QString sql;
    std::vector<SqlValue> args;
};

inline SqlCondition where(QString sql, std::vector<SqlValue> args = {}) {
    return SqlCondition{std::move(sql), std::move(args)};
}

// A typed select of one table: an optional condition, an order written in our code
// (e.g. "\"at\" DESC"), and an optional limit and offset.
struct SelectQuery {
    std::optional<SqlCondition> condition{};
    QString orderBy{};
    std::optional<qint64> limit{};
    std::optional<qint64> offset{};
};

}  // namespace tandiq
