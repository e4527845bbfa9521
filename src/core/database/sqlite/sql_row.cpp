/*
 * Finds values of a result row by column name and converts them to C++ types. The readers go
 * through two checks: the first demands that the column exists, the second also that it is not
 * NULL. The conversion itself is left to SqlValue, which throws for a value it cannot convert.
 */
#include "core/database/sqlite/sql_row.h"

#include "core/database/sqlite/database_exception.h"

namespace tandiq {

SqlRow::SqlRow(std::shared_ptr<const QStringList> columns, std::vector<SqlValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const SqlValue* SqlRow::find(const QString& column) const {
    // A linear, case-sensitive search; with duplicate names the later columns can be reached only
    // by index.
    const qsizetype index = columns_->indexOf(column);
    // A name without a matching value counts as a missing column, so a short row is not read past
    // its end.
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) {
        return nullptr;
    }
    return &values_[static_cast<size_t>(index)];
}

const SqlValue& SqlRow::requirePresent(const QString& column) const {
    const SqlValue* value = find(column);
    if (value == nullptr) {
        throw DatabaseException(QStringLiteral("The result has no column \"%1\"").arg(column));
    }
    return *value;
}

const SqlValue& SqlRow::require(const QString& column) const {
    const SqlValue& value = requirePresent(column);
    if (value.isNull()) {
        throw DatabaseException(QStringLiteral("The column \"%1\" is NULL").arg(column));
    }
    return value;
}

qint64 SqlRow::readInt(const QString& column) const {
    return require(column).toInt64();
}

double SqlRow::readDouble(const QString& column) const {
    return require(column).toDouble();
}

QString SqlRow::readString(const QString& column) const {
    return require(column).toText();
}

bool SqlRow::readBool(const QString& column) const {
    // A fraction is cut off before the comparison: 0.5 becomes 0 and reads as false.
    return require(column).toInt64() != 0;
}

std::optional<qint64> SqlRow::readNullableInt(const QString& column) const {
    // Only NULL gives none; a misspelt column still throws.
    const SqlValue& value = requirePresent(column);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toInt64());
}

std::optional<double> SqlRow::readNullableDouble(const QString& column) const {
    const SqlValue& value = requirePresent(column);
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

std::optional<QString> SqlRow::readNullableString(const QString& column) const {
    const SqlValue& value = requirePresent(column);
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toText());
}

}  // namespace tandiq
