#pragma once

#include <QString>
#include <vector>

namespace tandiq {

enum class ColumnType { Integer, Text, Real, Boolean, DateTime };

// One column as the schema description declares it.
struct ColumnSchema {
    QString name;   // SQL name, e.g. "updated_at"
    QString field;  // row field, e.g. "updatedAt"
    ColumnType type;
    bool nullable = false;
    QString defaultSql;  // literal of the DEFAULT clause, empty when none
    QString constraint;  // text that follows, e.g. "REFERENCES … ON DELETE CASCADE"
    bool autoIncrementKey = false;
    int sinceVersion = 1;  // schema version in which the column first existed

    QString sqlType() const;
    // The full column definition, as used by CREATE TABLE and ADD COLUMN.
    QString declaration() const;
    // An insert must give the column: not nullable, no default, not the surrogate key.
    bool requiredOnInsert() const;
    // The table a REFERENCES constraint names, empty when there is none.
    QString referencedTable() const;
    bool cascadesOnDelete() const;
};

// One application table as the schema description declares it.
struct TableSchema {
    QString name;           // SQL name
    QString declaredName;   // e.g. "ContextDocuments"
    QString rowTypeName;    // e.g. "ContextDocument"
    QString companionName;  // e.g. "ContextDocumentsCompanion"
    std::vector<ColumnSchema> columns;
    std::vector<QString> primaryKey;
    int sinceVersion = 1;

    const ColumnSchema* column(const QString& sqlName) const;
    // CREATE TABLE IF NOT EXISTS with every current column.
    QString createStatement() const;
    // The same table as a file of an earlier schema version declared it.
    QString createStatementAtVersion(int version) const;
};

}  // namespace tandiq
