#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "core/database/schema/table_schema.h"
#include "core/database/schema/value.h"
#include "core/database/sqlite/sql_row.h"

// Conversions between row fields and their SQL, text, JSON and hash forms, used by
// the generated row, companion and table types.
namespace tandiq::field_codec {

QString text(const QString& value);
QString text(qint64 value);
QString text(double value);
QString text(bool value);
QString text(const QDateTime& value);
template <class T>
QString text(const std::optional<T>& value) {
    return value ? text(*value) : QStringLiteral("null");
}

// A companion entry: "Value(…)" when present, "Value.absent()" when not.
template <class T>
QString entryText(const Value<T>& entry) {
    if (!entry.present()) {
        return QStringLiteral("Value.absent()");
    }
    return QStringLiteral("Value(") + text(entry.value()) + QLatin1Char(')');
}

nlohmann::ordered_json json(const QString& value);
nlohmann::ordered_json json(qint64 value);
nlohmann::ordered_json json(double value);
nlohmann::ordered_json json(bool value);
// Date-times as milliseconds since the Unix epoch.
nlohmann::ordered_json json(const QDateTime& value);
template <class T>
nlohmann::ordered_json json(const std::optional<T>& value) {
    return value ? json(*value) : nlohmann::ordered_json(nullptr);
}

size_t hash(const QString& value, size_t seed);
size_t hash(qint64 value, size_t seed);
size_t hash(double value, size_t seed);
size_t hash(bool value, size_t seed);
size_t hash(const QDateTime& value, size_t seed);
template <class T>
size_t hash(const std::optional<T>& value, size_t seed) {
    return value ? hash(*value, seed ^ 0x9e3779b9u) : seed;
}

// The SQL value a column read produced, under an optional table prefix
// ("prefix.column"); nullptr when the result has no such column.
const SqlValue* lookup(const SqlRow& row, const QString& prefix, const ColumnSchema& column);
[[noreturn]] void throwMissing(const QString& table, const ColumnSchema& column);

QString decodeText(const SqlValue& value);
qint64 decodeInteger(const SqlValue& value);
double decodeReal(const SqlValue& value);
bool decodeBool(const SqlValue& value);
// Whole seconds since the Unix epoch, read back as a local date-time.
QDateTime decodeDateTime(const SqlValue& value);

template <class T>
T decode(const SqlValue& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return decodeText(value);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return decodeInteger(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return decodeReal(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return decodeBool(value);
    } else {
        static_assert(std::is_same_v<T, QDateTime>, "unsupported column type");
        return decodeDateTime(value);
    }
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reads one row field. A nullable field takes NULL or a missing column as none; a
// non-null field with a NULL or missing value is an error.
template <class T>
T read(const SqlRow& row, const QString& prefix, const QString& table, const ColumnSchema& column) {
    const SqlValue* value = lookup(row, prefix, column);
    if constexpr (IsOptional<T>::value) {
        if (value == nullptr || value->isNull()) {
            return std::nullopt;
        }
        return decode<typename T::value_type>(*value);
    } else {
        if (value == nullptr || value->isNull()) {
            throwMissing(table, column);
        }
        return decode<T>(*value);
    }
}

}  // namespace tandiq::field_codec
