/*
 * Builds database files in the shape of an earlier schema version and compares an upgraded file
 * with a new one. legacyRows derives sample rows from the table schemas, and writeLegacyDatabase
 * puts tables, rows and version number into a file over its own connection. A test then lets its
 * executor open that file, which upgrades it. expectSchemaOfANewFile has to come after that,
 * because it compares what is on disk at that moment.
 */
#include "legacy_fixture.h"

#include <QStringList>

#include "core/database/schema/sql_identifier.h"
#include "core/database/session/database_session.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/tables/schema_catalog.h"
#include "support/run_task.h"

namespace tandiq::test {

namespace {

// The value follows from the column, its place and the row number alone, so a test can predict it:
// an integer column in place 3 holds 23 in row 2.
SqlValue sampleValue(const ColumnSchema& column, int row, int index) {
    if (!column.referencedTable().isEmpty()) {
        return SqlValue(row);  // the parent's row of the same number
    }
    switch (column.type) {
        case ColumnType::Text:
            return SqlValue(QStringLiteral("%1 %2").arg(column.name).arg(row));
        case ColumnType::Integer:
            return SqlValue(10 * row + index);
        case ColumnType::Real:
            return SqlValue(row + 0.5);
        case ColumnType::Boolean:
            return SqlValue(row % 2);
        case ColumnType::DateTime:
            return SqlValue(1700000000 + 60 * row + index);
    }
    return {};
}

}  // namespace

std::vector<LegacyRow> legacyRows(int version) {
    std::vector<LegacyRow> rows;
    for (const TableSchema* table : allTableSchemas()) {
        if (table->sinceVersion > version) {
            continue;
        }
        for (int row = 1; row <= 2; ++row) {
            LegacyRow legacy{table, {}};
            int index = 0;
            for (const ColumnSchema& column : table->columns) {
                // Counted before the filter, so a column gets the same sample value whichever
                // version is asked for.
                ++index;
                // The key is left out so that SQLite numbers the rows 1 and 2 itself, which the
                // references made by sampleValue rely on.
                if (column.sinceVersion <= version && !column.autoIncrementKey) {
                    legacy.values.push_back({column.name, sampleValue(column, row, index)});
                }
            }
            rows.push_back(std::move(legacy));
        }
    }
    return rows;
}

void writeLegacyDatabase(const QString& path, int version, const std::vector<LegacyRow>& rows) {
    auto connection = SqliteConnection::open(path);
    for (const TableSchema* table : allTableSchemas()) {
        if (table->sinceVersion <= version) {
            connection->execute(table->createStatementAtVersion(version));
        }
    }
    for (const LegacyRow& row : rows) {
        QStringList names;
        QStringList marks;
        std::vector<SqlValue> args;
        for (const ColumnValue& value : row.values) {
            // Names cannot be bound as parameters, so they are quoted into the text; marks and
            // args grow in step.
            names.append(quoteIdentifier(value.column));
            marks.append(QStringLiteral("?"));
            args.push_back(value.value);
        }
        connection->execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteIdentifier(row.table->name), names.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            args);
    }
    // Without this stamp the file would report version 0, as a new SQLite file does.
    connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    connection->close();
}

std::vector<std::string> describeTable(const QString& path, const QString& table) {
    auto connection = SqliteConnection::open(path);
    std::vector<std::string> columns;
    // The name notnull is quoted because it is an SQLite keyword. Ordering by cid makes a
    // different column order show up as a difference.
    for (const SqlRow& row :
         connection->query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                          "FROM pragma_table_info(?) ORDER BY cid"),
                           {table})) {
        columns.push_back(QStringLiteral("%1 %2 notnull=%3 default=%4 pk=%5")
                              .arg(row.at(0).toText(), row.at(1).toText(), row.at(2).toText(),
                                   row.at(3).toDebugString(), row.at(4).toText())
                              .toStdString());
    }
    connection->close();
    return columns;
}

void LegacyFileTest::expectSchemaOfANewFile(int fromVersion) {
    {
        // Sharing the open handler sends the new file through the same migration code as the
        // upgraded one.
        auto freshExecutor = std::make_shared<UserDatabaseExecutor>(
            DatabaseOpener(folder(), executor->opener().openHandler()));
        runTask(freshExecutor->switchTo(QStringLiteral("velvane_fresh")));
        runTask(freshExecutor->run([](DatabaseSession& session) { session.userVersion(); }));
        runTask(freshExecutor->close());
    }
    for (const TableSchema* table : allTableSchemas()) {
        EXPECT_EQ(describeTable(signedOutFile(), table->name),
                  describeTable(fileOf(QStringLiteral("velvane_fresh")), table->name))
            << table->name.toStdString() << " from version " << fromVersion;
    }
}

}  // namespace tandiq::test
