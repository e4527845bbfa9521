/*
 * Configures the application's dependencies on a temporary folder with an offline backend and
 * checks how sync is wired into them. The client is initialized before it is handed to the
 * modules, and each test then fetches what it needs from the locator. One test reads the
 * bookkeeping back with SQL, the other starts and stops sync without an account.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/di/configure_dependencies.h"
#include "app/offline_backend_client.h"
#include "app/startup/account_controls.h"
#include "core/database/app_database.h"
#include "core/database/scope/user_database_executor.h"
#include "core/sync/sync_service.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;

// The wired application: its database files get the sync bookkeeping, and the
// account hooks drive the sync service.
class SyncWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        client = test::makeOfflineBackendClient(folder.path(), cipher);
        runTask(client->initialize());
        configureDependencies(
            locator, AppModules{
                         .supabase = client,
                         .platform = {.secretCipher = [this](ServiceLocator&) { return cipher; }},
                         .applicationSupportFolder = [f = folder.path()] { return f; },
                     });
    }
    void TearDown() override {
        // Asks first, because get would build an executor only to close it.
        if (locator.isBuilt<UserDatabaseExecutor>()) {
            runTask(locator.get<UserDatabaseExecutor>()->close());
        }
    }

    // Members are destroyed in reverse order, so the locator goes first and the folder with the
    // database files last.
    QTemporaryDir folder;
    std::shared_ptr<SecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    std::shared_ptr<BackendClient> client;
    ServiceLocator locator;
};

TEST_F(SyncWiringTest, NewDatabaseFileGetsTheBookkeepingAndSessionsTheirOrigin) {
    auto database = locator.get<AppDatabase>();
    runTask(database->customStatement("INSERT INTO interview_sessions (started_at) VALUES (1)"));
    // The insert names no origin, so a match with the device in sync_state shows that one was
    // filled in; SQLite yields 1 for a true comparison. The second column counts the outbox
    // entries, one for the one insert.
    const auto rows = runTask(database->customSelect(
        "SELECT origin = (SELECT device FROM sync_state), (SELECT count(*) FROM sync_outbox) "
        "FROM interview_sessions"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toInt64(), 1);
    EXPECT_EQ(rows[0].at(1).toInt64(), 1);
}

TEST_F(SyncWiringTest, AccountHooksDriveTheSyncService) {
    auto service = locator.get<SyncService>();
    auto control = locator.get<SyncControl>();
    // Nobody signed in: the start finds no account and schedules nothing.
    runTask(control->start(std::chrono::milliseconds::zero()));
    EXPECT_FALSE(service->isRunning());
    // Stopping must also work when nothing was started.
    runTask(control->stop());
    EXPECT_FALSE(service->isRunning());
}

}  // namespace
}  // namespace tandiq
