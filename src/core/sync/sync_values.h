#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/database/schema/table_schema.h"
#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// A stored value as the backend receives it: integers, reals, text and null
// as they are; a blob (no synchronised column holds one) as base64 text.
nlohmann::ordered_json jsonFromSql(const SqlValue& value);

// A column of a local table as a pulled value must fit it: the type the
// table layer stores in it and whether it takes NULL.
struct LocalColumn {
    ColumnType type = ColumnType::Text;
    bool nullable = true;
};

// A pulled value as the column stores it, or none when it does not fit:
// text for text; any number for a real; a number without a fraction for an
// integer or a date-time (whole seconds since the epoch); true, false, 0 or 1
// for a boolean; null only where the column takes it. A value the table
// layer stored leaves by jsonFromSql in one of these forms, so what a push
// sends is taken back.
std::optional<SqlValue> fittedValue(const nlohmann::ordered_json& value, const LocalColumn& column);

// What the column takes, as a fault names it ("times_seen is not an integer").
QString expectedValue(const LocalColumn& column);

// The size of a row's data as a change carries it, its JSON text in UTF-8:
// what the row limit of both directions measures.
qint64 dataBytes(const nlohmann::ordered_json& data);

// A list of values as one JSON array, bound as a single text: a statement
// reads it with json_each, so its text is the same however many values the
// list holds. Nothing of the data becomes SQL.
template <class Values, class ToJson>
SqlValue jsonList(const Values& values, const ToJson& toJson) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& value : values) {
        list.push_back(toJson(value));
    }
    return QString::fromStdString(list.dump());
}

// A list of texts as one JSON array (see jsonList), written directly: a pull
// looks up every key it brings this way.
SqlValue textList(const std::vector<QString>& texts);

}  // namespace tandiq
