#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// A pulled change that cannot be used as it stands (a value of the wrong kind,
// data that is not an object).
class BadChange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored value as the backend receives it: integers, reals, text and null
// as they are; a blob (no synchronised column holds one) as base64 text.
nlohmann::ordered_json jsonFromSql(const SqlValue& value);

// A received value as SQLite stores it: booleans as 0 or 1. An object, a list
// or an integer out of range is a BadChange naming `column`.
SqlValue sqlFromJson(const nlohmann::ordered_json& value, const QString& column);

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
