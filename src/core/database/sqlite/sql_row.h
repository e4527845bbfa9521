#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// One result row of a select: values in column order, looked up by column name.
// Rows of one result share their list of column names.
class SqlRow {
public:
    SqlRow(std::shared_ptr<const QStringList> columns, std::vector<SqlValue> values);

    int size() const { return static_cast<int>(values_.size()); }
    const QStringList& columnNames() const { return *columns_; }
    const SqlValue& at(int index) const { return values_.at(static_cast<size_t>(index)); }
    // The value of the first column of that name, or nullptr when there is none.
    const SqlValue* find(const QString& column) const;

    // Column readers for raw selects. The plain forms throw a DatabaseException for a
    // missing column or a NULL; the nullable forms give none for NULL.
    qint64 readInt(const QString& column) const;
    double readDouble(const QString& column) const;
    QString readString(const QString& column) const;
    bool readBool(const QString& column) const;
    std::optional<qint64> readNullableInt(const QString& column) const;
    std::optional<double> readNullableDouble(const QString& column) const;
    std::optional<QString> readNullableString(const QString& column) const;

private:
    const SqlValue& require(const QString& column) const;
    const SqlValue& requirePresent(const QString& column) const;

    std::shared_ptr<const QStringList> columns_;
    std::vector<SqlValue> values_;
};

}  // namespace tandiq
