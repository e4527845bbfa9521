#include <gtest/gtest.h>
#include <QDirIterator>
#include <QTemporaryDir>

#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "core/database/scope/user_scope.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "support/file_modes.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

// The account files hold transcripts, answers and résumés: under a umask of 0
// (which would leave anything not set explicitly readable by everyone) the
// folders come out 0700 and every file, SQLite's -wal and -shm included, 0600.
class DatabaseFileModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        executor = makeUserDatabaseExecutor(support());
        db = std::make_shared<AppDatabase>(executor);
    }
    void TearDown() override { runTask(executor->close()); }

    QString support() const { return root.path() + QStringLiteral("/Tandiq/velvane"); }
    QString file(const char* name) const { return support() + QLatin1Char('/') + name; }

    QCoro::Task<> writeSomething() {
        co_await db->upsert(db->contextDocuments(),
                            ContextDocumentsCompanion::insert("notes", "notes", "my answers",
                                                              QDateTime::currentDateTimeUtc()));
    }

    // Every folder and file under the application's folders, with its mode.
    std::vector<std::pair<QString, int>> everythingUnderTheCompanyFolder() const {
        std::vector<std::pair<QString, int>> found{{root.path() + "/Tandiq", 0}};
        QDirIterator each(root.path() + "/Tandiq",
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (each.hasNext()) {
            found.emplace_back(each.next(), 0);
        }
        for (auto& [path, mode] : found) {
            mode = modeOf(path);
        }
        return found;
    }

    void expectAllPrivate() const {
        for (const auto& [path, mode] : everythingUnderTheCompanyFolder()) {
            const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
            EXPECT_EQ(mode, expected) << path.toStdString() << " is 0" << std::oct << mode;
        }
    }

    ScopedUmask noUmask{0};
    QTemporaryDir root;
    std::shared_ptr<UserDatabaseExecutor> executor;
    std::shared_ptr<AppDatabase> db;
};

TEST_F(DatabaseFileModesTest, SignedOutAndAdoptedAccountFilesAreTheUsersAlone) {
    runTask(writeSomething());
    // The account that takes over the signed-out data: the copy, then its own writes.
    UserScope scope(executor, db, QStringLiteral("owner@example.com"));
    runTask(scope.switchTo(
        ScopeUser{QStringLiteral("owner"), QStringLiteral("owner@example.com"), QString()}));
    runTask(writeSomething());

    // Looked at while the account's file is open, so its -wal and -shm are there.
    for (const char* name : {"velvane.sqlite", "velvane_owner.sqlite", "velvane_owner.sqlite-wal",
                             "velvane_owner.sqlite-shm"}) {
        EXPECT_EQ(modeOf(file(name)), 0600) << name;
    }
    EXPECT_EQ(modeOf(support()), 0700);
    expectAllPrivate();
}

TEST_F(DatabaseFileModesTest, FilesOfAnEarlierReadableVersionAreMadePrivateWhenOpened) {
    // What an earlier version left: a readable folder and database file.
    ASSERT_TRUE(QDir().mkpath(support()));
    ASSERT_TRUE(setMode(root.path() + "/Tandiq", 0755));
    ASSERT_TRUE(setMode(support(), 0755));
    SqliteConnection::open(file("velvane.sqlite"))->close();
    ASSERT_EQ(modeOf(file("velvane.sqlite")), 0644);  // SQLite's own default

    runTask(writeSomething());
    EXPECT_EQ(modeOf(support()), 0700);
    EXPECT_EQ(modeOf(file("velvane.sqlite")), 0600);
    EXPECT_EQ(modeOf(file("velvane.sqlite-wal")), 0600);
    EXPECT_EQ(modeOf(file("velvane.sqlite-shm")), 0600);
}

}  // namespace
}  // namespace tandiq::test
