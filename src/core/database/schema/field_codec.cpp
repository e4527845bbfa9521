/*
 * Converts single field values to text, JSON and hashes, and SQL values back to fields. C++
 * overloading picks the form, and the header's templates build on these functions for optional
 * fields and whole reads: a read looks its column up by name, raises an error when a non-null
 * field has nothing, then decodes. Dates change unit between forms: whole seconds in SQL,
 * milliseconds in JSON, local time in text.
 */
#include "core/database/schema/field_codec.h"

#include <QHashFunctions>
#include <charconv>
#include <cmath>

#include "core/database/schema/column_values.h"
#include "core/database/sqlite/database_exception.h"

namespace tandiq {

// Each entry's hash seeds the next one, so the order of entries counts; an empty list returns the
// seed unchanged.
size_t hashColumnValues(const ColumnValues& values, size_t seed) {
    for (const ColumnValue& each : values) {
        seed = qHashMulti(seed, each.column, each.value);
    }
    return seed;
}

namespace field_codec {

QString text(const QString& value) {
    return value;
}

QString text(qint64 value) {
    return QString::number(value);
}

QString text(double value) {
    // Non-finite values must leave before the suffix step below, which would turn to_chars' "inf"
    // into "inf.0".
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // The shortest text that reads back as the same double, always with a decimal
    // point or an exponent so it is told apart from an integer ("7.0", not "7").
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so it fits the buffer and the
    // error code is not read.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString shortest = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    if (!shortest.contains(QLatin1Char('.')) && !shortest.contains(QLatin1Char('e'))) {
        shortest += QStringLiteral(".0");
    }
    return shortest;
}

QString text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const QDateTime& value) {
    if (!value.isValid()) {
        return QStringLiteral("null");
    }
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

nlohmann::ordered_json json(const QString& value) {
    return value.toStdString();
}

nlohmann::ordered_json json(qint64 value) {
    return static_cast<std::int64_t>(value);
}

nlohmann::ordered_json json(double value) {
    return value;
}

nlohmann::ordered_json json(bool value) {
    return value;
}

nlohmann::ordered_json json(const QDateTime& value) {
    if (!value.isValid()) {
        return nullptr;
    }
    // A stored 1700000000 seconds appears here as 1700000000000.
    return static_cast<std::int64_t>(value.toMSecsSinceEpoch());
}

size_t hash(const QString& value, size_t seed) {
    return qHash(value, seed);
}

size_t hash(qint64 value, size_t seed) {
    return qHash(value, seed);
}

size_t hash(double value, size_t seed) {
    return qHash(value, seed);
}

size_t hash(bool value, size_t seed) {
    return qHash(value, seed);
}

size_t hash(const QDateTime& value, size_t seed) {
    return qHash(value, seed);
}

const SqlValue* lookup(const SqlRow& row, const QString& prefix, const ColumnSchema& column) {
    if (prefix.isEmpty()) {
        return row.find(column.name);
    }
    // Prefix "t" and column "id" look up "t.id".
    return row.find(prefix + QLatin1Char('.') + column.name);
}

// Must not return: read() dereferences the value right after this call, and it may be null.
void throwMissing(const QString& table, const ColumnSchema& column) {
    throw DatabaseException(
        QStringLiteral("Row of %1 has a NULL or missing value for the non-null field %2 (%3)")
            .arg(table, column.field, column.name));
}

QString decodeText(const SqlValue& value) {
    return value.toText();
}

qint64 decodeInteger(const SqlValue& value) {
    return value.toInt64();
}

double decodeReal(const SqlValue& value) {
    return value.toDouble();
}

bool decodeBool(const SqlValue& value) {
    // Any nonzero integer reads as true.
    return value.toInt64() != 0;
}

QDateTime decodeDateTime(const SqlValue& value) {
    return QDateTime::fromSecsSinceEpoch(value.toInt64());
}

}  // namespace field_codec
}  // namespace tandiq
