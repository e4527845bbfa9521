#pragma once

#include <gtest/gtest.h>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/database/app_database.h"
#include "core/database/migration/schema_migrator.h"
#include "core/database/scope/user_database_executor.h"
#include "core/database/sqlite/sql_row.h"

namespace tandiq::test {

// The rows of `table` waiting in the sync outbox of the open database.
qint64 queuedForSync(AppDatabase& database, const QString& table);

// The moment the database tests write as "now" and as row times.
inline const QDateTime kNoon = QDateTime::fromSecsSinceEpoch(1741348800);

// A real database in a temporary application-support folder: the executor on
// "velvane", the database object over it, closed again after each test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the executor and database again with another sync installer.
    void rebuild(SyncBookkeepingInstaller installSync);

    QString folder() const { return folder_.path(); }
    QString fileOf(const QString& name) const;

    // The number of rows in a table, through the database object.
    qint64 count(const QString& table);

    // A statement on a connection of the test's own, outside the worker: for
    // fixtures and for looking at a file the way another program would.
    static std::vector<SqlRow> rawQuery(const QString& path, const QString& sql,
                                        const std::vector<SqlValue>& args = {});
    static void rawExecute(const QString& path, const QString& sql,
                           const std::vector<SqlValue>& args = {});

    QTemporaryDir folder_;
    std::shared_ptr<UserDatabaseExecutor> executor;
    std::shared_ptr<AppDatabase> db;
};

}  // namespace tandiq::test
