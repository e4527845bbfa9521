#include "database_fixture.h"

#include <QDir>

#include "core/database/schema/sql_identifier.h"
#include "core/database/scope/database_module.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "support/run_task.h"

namespace tandiq::test {

void DatabaseTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    rebuild({});
}

void DatabaseTest::rebuild(SyncBookkeepingInstaller installSync) {
    if (executor) {
        runTask(executor->close());
    }
    executor = makeUserDatabaseExecutor(folder_.path(), std::move(installSync));
    db = std::make_shared<AppDatabase>(executor);
}

void DatabaseTest::TearDown() {
    if (executor) {
        runTask(executor->close());
    }
}

qint64 queuedForSync(AppDatabase& database, const QString& table) {
    return runTask(database.customSelect(
                       QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE tbl = ?"), {table}))
        .front()
        .at(0)
        .toInt64();
}

qint64 DatabaseTest::count(const QString& table) {
    return runTask(
               db->customSelect(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table)))
        .front()
        .at(0)
        .toInt64();
}

QString DatabaseTest::fileOf(const QString& name) const {
    return QDir(folder_.path()).filePath(name + QStringLiteral(".sqlite"));
}

std::vector<SqlRow> DatabaseTest::rawQuery(const QString& path, const QString& sql,
                                           const std::vector<SqlValue>& args) {
    auto connection = SqliteConnection::open(path);
    auto rows = connection->query(sql, args);
    connection->close();
    return rows;
}

void DatabaseTest::rawExecute(const QString& path, const QString& sql,
                              const std::vector<SqlValue>& args) {
    auto connection = SqliteConnection::open(path);
    connection->execute(sql, args);
    connection->close();
}

}  // namespace tandiq::test
