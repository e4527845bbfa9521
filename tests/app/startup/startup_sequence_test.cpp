#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "app/di/register_auth.h"
#include "app/startup/startup_sequence.h"
#include "core/database/scope/database_module.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "memory_mode_control.h"
#include "recording_controls.h"
#include "standin.h"
#include "support/damaged_database_files.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;
using test::Standin;
using test::waitUntil;
using ::testing::ElementsAre;

// The callbacks handed to the sequence and the locator capture this fixture, so neither may be
// used after the fixture is gone.
class StartupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { standin = Standin::fromEnvironment(); }

    void TearDown() override {
        // Only fill() sets the executor, so a start-up that never got that far leaves nothing to
        // close. The close is awaited here, while the temporary folder still exists.
        if (executor) {
            runTask(executor->close());
        }
    }

    std::shared_ptr<SettingsPreferencesStore> preferences() {
        // The store gets a factory with its own copy of the path, so it does not depend on the
        // fixture. An INI file in the temporary folder keeps the tests away from the settings of
        // the user who runs them.
        return std::make_shared<SettingsPreferencesStore>([f = folder.path()] {
            return std::make_unique<QSettings>(f + "/preferences.ini", QSettings::IniFormat);
        });
    }

    // A session of a new account on the stand-in, made as another device would.
    nlohmann::ordered_json newAccountSession(const QString& email) {
        const nlohmann::ordered_json sent = standin.call(
            "POST", "/auth/v1/otp", {{"email", email.toStdString()}, {"create_user", true}});
        (void)sent;
        return standin.call("POST", "/auth/v1/verify",
                            {{"email", email.toStdString()},
                             {"token", standin.lastCode(email).toStdString()},
                             {"type", "email"}});
    }

    // A session stored on this device the way an earlier run left it.
    QString storeSignedInSession(const QString& email) {
        // The user id is returned because an account's database is named after it: "velvane_"
        // followed by the id.
        const nlohmann::ordered_json session = newAccountSession(email);
        storeSession(session);
        return QString::fromStdString(session["user"]["id"].get<std::string>());
    }

    void storeSession(const nlohmann::ordered_json& session) {
        // Cipher object, folder and base address are the ones the start-up gets as well. If one of
        // them differed, the sequence would not find the session written here.
        DeviceSecretStore secrets(cipher, [f = folder.path()] { return f; });
        runTask(secrets.write(SecureSessionStorage::keyFor(standin.baseUrl),
                              BackendSession::fromJson(session, 0).serialize()));
    }

    std::shared_ptr<StartupSequence> makeStartup() {
        StartupEnvironment environment;
        // Each callback writes its entry when it is called, so the log gives the order in which
        // the sequence takes its steps.
        environment.initialiseToolkit = [this] { log->entries.push_back("toolkit"); };
        environment.configuration = [this] {
            log->entries.push_back("configuration");
            return AppConfig{"release", standin.baseUrl, standin.apiKey, "models"};
        };
        // The capture lives in the closure and not in the coroutine's frame. The log is used
        // before any suspension, so the closure need not outlive the call; a wait put in front of
        // it would change that.
        environment.initialiseWindowManager = [this]() -> QCoro::Task<> {
            log->entries.push_back("window manager");
            co_return;
        };
        environment.secretCipher = cipher;
        environment.applicationSupportFolder = [f = folder.path()] { return f; };
        environment.preferences = preferences();
        environment.http = std::make_shared<HttpClient>();
        environment.clock = clock;
        // The sleeper runs on the fixture's fake clock, which no test here advances, so a step
        // that slept for a while during start-up would not finish.
        environment.sleeper = std::make_shared<test::FakeSleeper>(clock);
        environment.configureDependencies =
            [this](std::shared_ptr<BackendClient> client) -> ServiceLocator& {
            // Asked before fill() moves the client away. The entry shows whether the client was
            // ready by the time the services are registered.
            log->entries.push_back(client->isInitialized() ? "services (client ready)"
                                                           : "services (client NOT ready)");
            fill(std::move(client));
            return locator;
        };
        // add() is used instead of push_back so that the entry carries the database name. fill()
        // has set the name's source by then.
        environment.showRootView = [this] { log->add("root view"); };
        return StartupSequence::create(std::move(environment));
    }

    void fill(std::shared_ptr<BackendClient> client) {
        // The auth module gets the very client the sequence made, and the cipher and folder that
        // storeSession() writes with.
        registerAuth(locator, AuthModule{
                                  .supabase = [client](ServiceLocator&) { return client; },
                                  .secretCipher = [this](ServiceLocator&) { return cipher; },
                                  .applicationSupportFolder = [f = folder.path()] { return f; },
                              });
        executor = makeUserDatabaseExecutor(folder.path());
        // The name is looked up each time an entry is added, not once here. That is how hooks of a
        // single switch can show "@velvane" before it and "@velvane_<id>" after it.
        log->databaseName = [e = executor] { return e->name(); };
        auto database = std::make_shared<AppDatabase>(executor);
        // Executor and database are registered as finished objects so that UserScope switches the
        // same executor whose name the tests and the log read.
        locator.registerSingleton(executor);
        locator.registerSingleton(database);
        locator.registerLazySingleton<UserScope>([executor = executor, database](ServiceLocator&) {
            return std::make_shared<UserScope>(executor, database);
        });
        // Hands out the fixture's own object, so a test can switch the mode after start-up and the
        // services see it.
        locator.registerLazySingleton<ModeControl>([this](ServiceLocator&) { return mode; });
        // The recording controls share one log, so calls to different controls can be checked as a
        // single ordered list.
        locator.registerLazySingleton<SyncControl>(
            [this](ServiceLocator&) { return std::make_shared<test::RecordingSync>(log); });
        locator.registerLazySingleton<LiveAssistControl>(
            [this](ServiceLocator&) { return std::make_shared<test::RecordingLiveAssist>(log); });
        locator.registerLazySingleton<CoachingControl>(
            [this](ServiceLocator&) { return std::make_shared<test::RecordingCoaching>(log); });
        locator.registerLazySingleton<ProfileSetupControl>(
            [this](ServiceLocator&) { return profile; });
    }

    Standin standin;
    // Declared before the locator and the executor and therefore destroyed after them, so the
    // folder is still there when the database objects are released.
    QTemporaryDir folder;
    std::shared_ptr<test::TestSecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    std::shared_ptr<test::FakeClock> clock =
        std::make_shared<test::FakeClock>(std::chrono::system_clock::now());
    std::shared_ptr<test::ControlLog> log = std::make_shared<test::ControlLog>();
    std::shared_ptr<test::MemoryModeControl> mode = std::make_shared<test::MemoryModeControl>();
    // Built from log, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<test::RecordingProfileSetup> profile =
        std::make_shared<test::RecordingProfileSetup>(log);
    ServiceLocator locator;
    std::shared_ptr<UserDatabaseExecutor> executor;

    // Compares the whole entry, so an entry with a database name is found only if the " @name"
    // part is given too.
    bool logged(const QString& entry) const {
        return std::find(log->entries.begin(), log->entries.end(), entry) != log->entries.end();
    }

    // Start-up steps and mode signals carry no " @" and drop out. The root view entry does carry
    // one and is kept along with the hooks.
    std::vector<QString> hookEntries() const {
        std::vector<QString> hooks;
        for (const QString& entry : log->entries) {
            if (entry.contains(" @")) {
                hooks.push_back(entry);
            }
        }
        return hooks;
    }
};

TEST_F(StartupSequenceTest, WithNobodyStoredNoHookRunsAndTheRootViewFollowsAtOnce) {
    const auto startup = makeStartup();
    runTask(startup->run());
    // ElementsAre fixes both the order and the number of entries, so a single extra hook would
    // fail the test. The two mode entries appear even though nobody is signed in.
    EXPECT_THAT(log->entries,
                ElementsAre("toolkit", "configuration", "window manager", "services (client ready)",
                            "live practice 0", "coaching hold 0", "root view @velvane"));
    EXPECT_FALSE(startup->isStarting());
    EXPECT_EQ(locator.get<AuthCubit>()->state(), AuthState::initial());
    EXPECT_EQ(executor->name(), "velvane");
}

TEST_F(StartupSequenceTest, AStoredAccountIsOpenedWithItsHooksOnceBeforeTheRootView) {
    const QString id = storeSignedInSession(Standin::uniqueEmail("startup"));
    const QString account = "velvane_" + id;
    const auto startup = makeStartup();
    runTask(startup->run());
    // The leave hooks run while the signed-out database is open, then the scope switches and the
    // enter hooks run on the account's. Sync starts with a delay of 0ms here, against 10000ms
    // after a later sign-in.
    EXPECT_THAT(
        log->entries,
        ElementsAre("toolkit", "configuration", "window manager", "services (client ready)",
                    "live practice 0", "coaching hold 0", "coaching leave @velvane",
                    "live leave @velvane", "sync stop @velvane", "sync start 0ms @" + account,
                    "profile load @" + account, "coaching restart @" + account,
                    "live restart @" + account, "root view @" + account));
    const std::shared_ptr<AuthCubit> auth = locator.get<AuthCubit>();
    // Stops the test if nobody is signed in, since the next line dereferences the user.
    ASSERT_EQ(auth->state().status, AuthStatus::signedIn);
    EXPECT_EQ(auth->state().user->id, id);
    // The sign-in holder's own switch to the same account, queued behind the
    // start-up's, runs no hooks a second time.
    test::processPostedEvents(20);
    // Seven hooks and the root view entry, which hookEntries() also keeps: 7 + 1 = 8. A second run
    // of the hooks would raise the count.
    EXPECT_EQ(hookEntries().size(), 8u);
}

TEST_F(StartupSequenceTest, ASignInLaterWaitsForTheFirstSyncRunAndASignOutStopsSync) {
    const auto startup = makeStartup();
    runTask(startup->run());
    // Drops the entries of the start-up, so the comparison below sees only the hooks of the
    // sign-in.
    log->entries.clear();
    const QString email = Standin::uniqueEmail("later");
    const std::shared_ptr<AuthCubit> auth = locator.get<AuthCubit>();
    auth->setMode(AuthMode::signUp);
    runTask(auth->sendCode(email, "Ada"));
    runTask(auth->verifyCode(standin.lastCode(email)));
    // The hooks are compared right after this wait, which relies on signedIn being published only
    // when the enter hooks are done.
    ASSERT_TRUE(waitUntil([&] { return auth->state().status == AuthStatus::signedIn; }));
    const QString account = "velvane_" + auth->state().user->id;
    EXPECT_THAT(hookEntries(),
                ElementsAre("coaching leave @velvane", "live leave @velvane", "sync stop @velvane",
                            "sync start 10000ms @" + account, "profile load @" + account,
                            "coaching restart @" + account, "live restart @" + account));

    log->entries.clear();
    // Practice is switched on so that the sign-out has something to clear. Waiting for both
    // entries keeps them from arriving after the log is emptied.
    mode->setPractice(true);
    ASSERT_TRUE(waitUntil([&] { return logged("live practice 1") && logged("coaching hold 1"); }));
    log->entries.clear();
    runTask(auth->signOut());
    EXPECT_EQ(auth->state(), AuthState::initial());
    // Three leave hooks on the account's database and four entries on the signed-out one make 3 +
    // 4 = 7. With nobody signed in, the enter side stops sync where it would otherwise start it.
    ASSERT_TRUE(waitUntil([&] { return hookEntries().size() == 7; }));
    EXPECT_FALSE(mode->isPractice());
    EXPECT_THAT(hookEntries(),
                ElementsAre("coaching leave @" + account, "live leave @" + account,
                            "sync stop @" + account, "sync stop @velvane", "profile load @velvane",
                            "coaching restart @velvane", "live restart @velvane"));
    // Clearing the mode sends the practice-mode signal again; it is delivered
    // through the event loop, so it may follow the last hook.
    EXPECT_TRUE(waitUntil([&] { return logged("live practice 0"); }));
}

TEST_F(StartupSequenceTest, AFailingStepOfTheEnterHookStillRestartsCoachingAndLiveAssist) {
    storeSignedInSession(Standin::uniqueEmail("failing"));
    // Has to be set before the run, as the profile is loaded during start-up.
    profile->failing = true;
    const auto startup = makeStartup();
    runTask(startup->run());
    const std::vector<QString>& entries = log->entries;
    // Guards the indexes below: size() is unsigned, so with fewer than four entries size() - 4
    // would wrap round to a huge number.
    ASSERT_GE(entries.size(), 4u);
    // Counted from the end, where the root view is last. The load is logged even though it fails,
    // and both restarts still follow it.
    EXPECT_TRUE(entries[entries.size() - 4].startsWith("profile load"));
    EXPECT_TRUE(entries[entries.size() - 3].startsWith("coaching restart"));
    EXPECT_TRUE(entries[entries.size() - 2].startsWith("live restart"));
    // The underscore matters: the account's database stays open after the failed step, and the
    // scope does not fall back to "velvane".
    EXPECT_TRUE(entries.back().startsWith("root view @velvane_"));
}

TEST_F(StartupSequenceTest, AStoredAnonymousSessionCountsAsNobody) {
    storeSession(standin.anonymousSession());
    const auto startup = makeStartup();
    runTask(startup->run());
    // The plain name without an id shows that no account database was opened for the anonymous
    // user.
    EXPECT_EQ(executor->name(), "velvane");
    EXPECT_EQ(log->entries.back(), "root view @velvane");
    EXPECT_EQ(locator.get<AuthCubit>()->state(), AuthState::initial());
}

TEST_F(StartupSequenceTest, ADamagedStoredSessionStartsSignedOutWithoutCrashing) {
    DeviceSecretStore secrets(cipher, [f = folder.path()] { return f; });
    // The entry is stored in the regular way, but its text is JSON cut off in the middle, so it
    // can be read from the store and then fails to parse.
    runTask(secrets.write(SecureSessionStorage::keyFor(standin.baseUrl), "{\"access_token\":"));
    const auto startup = makeStartup();
    runTask(startup->run());
    EXPECT_EQ(executor->name(), "velvane");
    EXPECT_EQ(locator.get<AuthCubit>()->state(), AuthState::initial());
    // Start-up has to remove the damaged entry, so that the next start does not meet it again.
    EXPECT_FALSE(runTask(secrets.read(SecureSessionStorage::keyFor(standin.baseUrl))));
}

TEST_F(StartupSequenceTest, ASignInToAnAccountWhoseFileCannotBeReadSaysSoAndStartsNoSync) {
    const auto startup = makeStartup();
    runTask(startup->run());
    const std::shared_ptr<AuthCubit> auth = locator.get<AuthCubit>();
    // All kinds of damage go through one running app, so each round must end in the signed-out
    // state that the next one starts from.
    for (const test::DamagedDatabaseFile& damaged : test::damagedDatabaseFiles()) {
        SCOPED_TRACE(damaged.kind);
        const QString email = Standin::uniqueEmail("damaged");
        // The account is made outside the app first, because its id is needed to put the damaged
        // file where the scope will look for it.
        const nlohmann::ordered_json session = newAccountSession(email);
        const QString file =
            QDir(folder.path())
                .filePath("velvane_" +
                          QString::fromStdString(session["user"]["id"].get<std::string>()) +
                          ".sqlite");
        ASSERT_TRUE(test::writeFileBytes(file, damaged.bytes));
        log->entries.clear();

        // The account already exists by now, so the sign-up mode is not needed.
        runTask(auth->sendCode(email, ""));
        runTask(auth->verifyCode(standin.lastCode(email)));
        // A failed opening takes the sign-in back to the code step, with an error that contains
        // the path of the file.
        ASSERT_TRUE(waitUntil([&] { return auth->state().status == AuthStatus::codeSent; }));
        ASSERT_TRUE(auth->state().error);
        EXPECT_THAT(auth->state().error->toStdString(), ::testing::HasSubstr(file.toStdString()));
        // The session was ended; the scope goes back to the signed-out file.
        ASSERT_TRUE(waitUntil([&] { return logged("live restart @velvane"); }));
        // The log was emptied at the start of the round, so this covers the failed sign-in and the
        // way back.
        for (const QString& entry : log->entries) {
            EXPECT_FALSE(entry.startsWith("sync start")) << entry.toStdString();
        }
        EXPECT_EQ(test::fileBytes(file), damaged.bytes);
    }
}

// A database file that cannot be read, of the stored account or (nobody
// stored) the signed-out one: start-up ends with an error naming the file
// before the first screen, starts no synchronisation and runs no enter hook,
// and the file keeps every byte.
struct DamagedStart {
    // Chooses the file to damage: "velvane_<id>.sqlite" when true, "velvane.sqlite" when false.
    bool storedAccount;
    size_t damage;  // index into damagedDatabaseFiles()
};

class StartupOnADamagedDatabaseTest : public StartupSequenceTest,
                                      public ::testing::WithParamInterface<DamagedStart> {};

TEST_P(StartupOnADamagedDatabaseTest, EndsStartUpNamingTheFileAndLeavesItAlone) {
    // at() throws for an index past the end of the list, so a wrong parameter fails the test.
    const test::DamagedDatabaseFile damaged = test::damagedDatabaseFiles().at(GetParam().damage);
    SCOPED_TRACE(damaged.kind);
    QString name = "velvane";
    if (GetParam().storedAccount) {
        name += "_" + storeSignedInSession(Standin::uniqueEmail("damaged"));
    }
    const QString file = QDir(folder.path()).filePath(name + ".sqlite");
    // Written before the sequence is built, so the file is already damaged when start-up opens it.
    ASSERT_TRUE(test::writeFileBytes(file, damaged.bytes));

    const auto startup = makeStartup();
    // A try block is used because the exception's path is checked too. FAIL() leaves the test at
    // once, and an exception of another type passes through and is reported by the test framework.
    try {
        runTask(startup->run());
        FAIL() << "start-up went on over a file that cannot be read";
    } catch (const UnreadableDatabaseException& error) {
        EXPECT_EQ(error.path(), file);
    }
    // The sign-in holder's own switch to the same account comes after.
    test::processPostedEvents(20);

    EXPECT_FALSE(logged("root view @" + name));
    for (const QString& entry : log->entries) {
        EXPECT_FALSE(entry.startsWith("sync start")) << entry.toStdString();
        EXPECT_FALSE(entry.startsWith("profile load")) << entry.toStdString();
    }
    EXPECT_EQ(test::fileBytes(file), damaged.bytes);
    // The trailing * also matches the files SQLite puts beside a database, such as "-wal" and
    // "-journal". Exactly one match means that none was left behind.
    EXPECT_EQ(QDir(folder.path()).entryList({name + ".sqlite*"}, QDir::Files),
              QStringList{name + ".sqlite"});
}

INSTANTIATE_TEST_SUITE_P(EachDamage, StartupOnADamagedDatabaseTest,
                         ::testing::Values(DamagedStart{true, 0}, DamagedStart{true, 1},
                                           DamagedStart{false, 0}, DamagedStart{false, 1}),
                         [](const ::testing::TestParamInfo<DamagedStart>& info) {
                             // Test names must be unique within the suite: {true, 0} becomes
                             // "StoredAccountGarbage". Any index other than 0 gets the second
                             // ending, so a third kind of damage needs a name of its own here.
                             return std::string(info.param.storedAccount ? "StoredAccount"
                                                                         : "SignedOut") +
                                    (info.param.damage == 0 ? "Garbage" : "HeaderThenGarbage");
                         });

}  // namespace
}  // namespace tandiq
