#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/database/schema/column_values.h"
#include "core/database/schema/table_schema.h"
#include "database_fixture.h"

namespace tandiq::test {

// A row that a file of an earlier schema version holds, with the columns that
// version had.
struct LegacyRow {
    const TableSchema* table;
    ColumnValues values;
};

// Two rows for every table that existed at `version`, children pointing at
// their parents' rows.
std::vector<LegacyRow> legacyRows(int version);

// Writes a database file as a build of schema `version` left it: the tables
// and columns that version had (taken from the migration steps that added
// them), the given rows, and the version number.
void writeLegacyDatabase(const QString& path, int version, const std::vector<LegacyRow>& rows);

// The columns of a table as SQLite reports them: name, type, NOT NULL,
// default and key position, one text per column.
std::vector<std::string> describeTable(const QString& path, const QString& table);

// A database test over the signed-out user's file as an earlier version left it.
class LegacyFileTest : public DatabaseTest {
protected:
    QString signedOutFile() const { return fileOf(QStringLiteral("velvane")); }

    // Expects every table of the upgraded signed-out file to have the same
    // columns, types, nullability, defaults and keys as a file made new.
    void expectSchemaOfANewFile(int fromVersion);
};

}  // namespace tandiq::test
