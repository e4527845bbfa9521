/*
 * Resolves the application's dependencies and follows a few paths through them: the first route,
 * the résumé flag and the glossary, practice skills, the clock and the shutdown. The fixture
 * prepares the client and the fakes, but each test calls configureDependencies itself, so it can
 * change the modules beforehand. The services of one locator work on the same open database, so
 * what a test writes through AppDatabase shows in what other services read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "app/di/configure_dependencies.h"
#include "app/di/shut_down_services.h"
#include "app/offline_backend_client.h"
#include "app/router/app_router.h"
#include "core/async/local_time.h"
#include "core/config/app_config.h"
#include "core/database/app_database.h"
#include "core/database/scope/user_database_executor.h"
#include "core/glossary/glossary_service.h"
#include "core/platform/device_capabilities.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "core/services/speaker_id/voiceprint_store.h"
#include "engine/host/event_loop_messenger.h"
#include "features/auth/presentation/auth_cubit.h"
#include "features/practice/domain/usecases/add_key_skill.h"
#include "features/practice/domain/usecases/get_practice_home.h"
#include "features/profile/presentation/profile_setup_cubit.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;

// The application's whole graph, resolved headless: the platform providers
// are fakes and the backend client never goes online.
class WholeGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        client = test::makeOfflineBackendClient(folder.path(), cipher);
        // With no stored session this reads nothing from the network.
        runTask(client->initialize());
    }

    void TearDown() override {
        // Closes the auth cubit ahead of the database executor. isBuilt comes first because get
        // would build a missing one; after the shutdown test nothing is built, and both steps are
        // skipped.
        if (locator.isBuilt<AuthCubit>()) {
            runTask(locator.get<AuthCubit>()->close());
        }
        if (locator.isBuilt<UserDatabaseExecutor>()) {
            runTask(locator.get<UserDatabaseExecutor>()->close());
        }
    }

    // Makes a fresh value for each call. The provider lambdas capture the fixture, so the modules
    // must not outlive it; the folder's path is copied instead.
    AppModules modules() {
        return AppModules{
            .supabase = client,
            .platform = {.secretCipher = [this](ServiceLocator&) { return cipher; },
                         .channelMessenger = [this](ServiceLocator&) { return messenger; }},
            .applicationSupportFolder = [f = folder.path()] { return f; },
        };
    }

    // Declared first and so destroyed last, after the locator has let go of what it holds on the
    // files inside.
    QTemporaryDir folder;
    std::shared_ptr<SecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    std::shared_ptr<BackendClient> client;
    // The engine's messenger with no plug-in behind it.
    std::shared_ptr<host::EventLoopMessenger> messenger =
        std::make_shared<host::EventLoopMessenger>();
    ServiceLocator locator;
};

TEST_F(WholeGraphTest, AfterConfiguringOnlyTheEagerSingletonsExist) {
    configureDependencies(locator, modules());
    // Read before the first get, which could itself add a name. The whole list is compared in
    // order, so one more singleton built while configuring fails the test.
    EXPECT_EQ(locator.builtTypeNames(),
              (std::vector<std::string>{ServiceLocator::nameOf<AppConfig>(),
                                        ServiceLocator::nameOf<DeviceCapabilities>()}));
    EXPECT_EQ(locator.get<AppConfig>()->environment, QString("release"));
    EXPECT_TRUE(locator.get<DeviceCapabilities>()->isDesktop);
}

TEST_F(WholeGraphTest, EveryRegistrationResolves) {
    configureDependencies(locator, modules());
    // Building every registration brings out a factory whose own dependency was never registered,
    // which fetching a few services could miss.
    const std::size_t registrations = locator.resolveAll();
    EXPECT_EQ(registrations, locator.registeredTypeNames().size());
    // The graph must hand out the very objects the modules supplied, not others of the same type.
    EXPECT_EQ(locator.get<BackendClient>(), client);
    EXPECT_EQ(locator.get<SecretCipher>(), cipher);
    // With no stored session, the router stands at the sign-in page.
    EXPECT_EQ(locator.get<AppRouter>()->location(), "/sign-in");
}

TEST_F(WholeGraphTest, TheProfileSetupFlagAndTheGlossaryReadTheOpenDatabasesProfile) {
    configureDependencies(locator, modules());
    auto setup = locator.get<ProfileSetupCubit>();
    runTask(setup->load());
    // The state is true while a résumé is missing, so the document stored below has to turn it
    // false.
    EXPECT_TRUE(setup->state()) << "a profile without a résumé asks for one";
    EXPECT_TRUE(runTask(locator.get<GlossaryService>()->terms()).isEmpty());

    auto db = locator.get<AppDatabase>();
    // Stored straight through the database and not through the cubit, so the second load must read
    // the profile anew.
    runTask(db->upsert(db->contextDocuments(),
                       ContextDocumentsCompanion::insert(
                           "resume", "cv.pdf", "Built APIs at Acme. Acme runs Kafka on AWS.",
                           QDateTime::fromSecsSinceEpoch(1741348800))));
    runTask(setup->load());
    EXPECT_FALSE(setup->state());
    // Acme stands twice in the text but once in the list, while Built, APIs and Kafka are expected
    // to be left out.
    EXPECT_EQ(runTask(locator.get<GlossaryService>()->terms()),
              (QStringList{QStringLiteral("Acme"), QStringLiteral("AWS")}));
}

TEST_F(WholeGraphTest, PracticeWorksOnTheOpenDatabasesProfile) {
    configureDependencies(locator, modules());
    const PracticeHome empty = runTask(locator.get<GetPracticeHome>()->call({})).value();
    EXPECT_TRUE(empty.skills.empty());
    EXPECT_EQ(empty.streak, 0);
    // A key skill the profile lacks is added to the profile's skills as technical.
    const PracticeHome marked =
        runTask(locator.get<AddKeySkill>()->call(QStringLiteral("Kafka"))).value();
    // Ends the test here if the list is empty, before skills[0] is read.
    ASSERT_EQ(marked.skills.size(), 1u);
    EXPECT_EQ(marked.skills[0].name, QStringLiteral("Kafka"));
    EXPECT_TRUE(marked.skills[0].isKey);
    // Two separate lookups are compared, so a repository built afresh for each get would fail.
    EXPECT_EQ(locator.get<PracticeRepository>(), locator.get<PracticeRepository>());
}

// Everything that stamps the time reads the process's one clock, the one
// start-up hands in.
TEST_F(WholeGraphTest, AVoiceprintIsStampedByTheProcesssClock) {
    const auto clock = std::make_shared<test::FakeClock>();
    AppModules withClock = modules();
    // The clock has to be in the modules before they are handed over for configuring.
    withClock.time.clock = clock;
    configureDependencies(locator, std::move(withClock));
    const StoredVoiceprint saved = runTask(locator.get<VoiceprintStore>()->save({0.5f, 0.25f}));
    // The clock is read again after the save, so the two are equal only if the fake one has not
    // moved in between; with a real clock the milliseconds could differ.
    EXPECT_EQ(saved.createdAt, localNowMillis(*clock));
}

// The program's end: the open database's queued write lands, its file is
// closed on its worker (SQLite folds the write-ahead log back in and removes
// it only when the last connection closes) and nothing stays built.
TEST_F(WholeGraphTest, ShuttingDownClosesTheDatabaseAndReleasesEverySingleton) {
    configureDependencies(locator, modules());
    locator.resolveAll();
    // Kept as text, because the executor is gone by the time the files are checked.
    const QString file = locator.get<UserDatabaseExecutor>()->current()->path();
    auto db = locator.get<AppDatabase>();
    runTask(db->upsert(db->contextDocuments(), ContextDocumentsCompanion::insert(
                                                   "resume", "cv.pdf", "Built APIs.",
                                                   QDateTime::fromSecsSinceEpoch(1741348800))));
    // Drops the test's own reference, which would otherwise keep the database object alive past
    // the shutdown.
    db.reset();
    // Makes sure there is a write-ahead log to begin with; without one, its absence after the
    // shutdown would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(file + "-wal"));

    shutDownServices(locator);

    EXPECT_TRUE(locator.builtTypeNames().empty());
    EXPECT_FALSE(QFileInfo::exists(file + "-wal")) << "the database was not closed";
    // The log must have gone by a proper close and not because the database's files were deleted
    // together.
    EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
}  // namespace tandiq
