#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/database/schema/column_values.h"
#include "core/database/schema/encoded_row.h"
#include "core/database/schema/table_schema.h"

namespace tandiq {

// What every generated table type shares: its names, columns and key, its
// integrity check, and its identity (table type, aliased name and database).
class TableInfo {
public:
    const TableSchema& schema() const { return *schema_; }
    const QString& actualTableName() const { return schema_->name; }
    // The alias when one was given, else the actual name.
    const QString& aliasedName() const { return alias_.isEmpty() ? schema_->name : alias_; }
    const std::vector<ColumnSchema>& columns() const { return schema_->columns; }
    const std::vector<QString>& primaryKey() const { return schema_->primaryKey; }
    const void* database() const { return database_; }

    // Checks the present entries of a companion before anything is written. Throws
    // InvalidDataException naming each refused field; `companionText` gives the
    // companion's text form, made only for that message (it formats dates, which
    // would cost more than the check itself on every row).
    void validateColumns(const ColumnValues& values, const std::function<QString()>& companionText,
                         bool isInserting) const;
    // The same check on a companion's encoded entries. It only looks at the
    // values when they pass; a refused row is handed to validateColumns, which
    // words the error, so both forms refuse alike and say so alike.
    void validateEncoded(const EncodedRow& row, const std::function<QString()>& companionText,
                         bool isInserting) const;

    bool operator==(const TableInfo& other) const;
    size_t hash(size_t seed = 0) const;

protected:
    TableInfo(const TableSchema& schema, const void* database, QString alias)
        : schema_(&schema), database_(database), alias_(std::move(alias)) {}

private:
    const TableSchema* schema_;
    const void* database_;
    QString alias_;
};

inline size_t qHash(const TableInfo& table, size_t seed = 0) {
    return table.hash(seed);
}

}  // namespace tandiq
