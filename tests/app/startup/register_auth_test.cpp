/*
 * Builds the service graph for the app shell and sign-in without a user interface and checks how
 * each type resolves. The fixture registers the real modules first, then idle controls and a user
 * database in a temporary folder. A test then asks the locator for types and compares the pointers
 * it gets. What is built, and when, is part of what is tested, so set-up registers services
 * without requesting them.
 */
#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>

#include "app/di/register_app_shell.h"
#include "app/di/register_auth.h"
#include "app/offline_backend_client.h"
#include "app/startup/account_controls.h"
#include "core/config/app_config.h"
#include "core/database/scope/database_module.h"
#include "core/database/scope/user_scope.h"
#include "core/services/auth/auth_service.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "features/auth/presentation/auth_cubit.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;

// The whole graph registered so far, resolved headless with fakes for the
// platform providers (the secret cipher) and a client that never goes online.
class AuthWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = test::makeOfflineBackendClient(folder.path(), cipher);

        registerAppShell(locator);
        // The providers are functions, called when a service is first needed. Client and cipher
        // are read from the fixture, so the tests can compare them with what the locator returns.
        registerAuth(locator, AuthModule{
                                  .supabase = [this](ServiceLocator&) { return client; },
                                  .secretCipher = [this](ServiceLocator&) { return cipher; },
                                  .applicationSupportFolder = [f = folder.path()] { return f; },
                              });
        // Sync, live assist and coaching register their own controls; this
        // wiring test takes the idle ones.
        locator.registerLazySingleton<SyncControl>(
            [](ServiceLocator&) { return std::make_shared<IdleSyncControl>(); });
        locator.registerLazySingleton<LiveAssistControl>(
            [](ServiceLocator&) { return std::make_shared<IdleLiveAssistControl>(); });
        locator.registerLazySingleton<CoachingControl>(
            [](ServiceLocator&) { return std::make_shared<IdleCoachingControl>(); });
        // Kept in the fixture as well as in the locator, because tear-down has to close it even
        // when no test asked for it.
        executor = makeUserDatabaseExecutor(folder.path());
        auto database = std::make_shared<AppDatabase>(executor);
        locator.registerLazySingleton<UserDatabaseExecutor>(
            [e = executor](ServiceLocator&) { return e; });
        locator.registerLazySingleton<AppDatabase>(
            [database](ServiceLocator&) { return database; });
        // Takes the executor and the database from the locator, so the scope works on the same two
        // objects as the other services.
        locator.registerLazySingleton<UserScope>([](ServiceLocator& services) {
            return std::make_shared<UserScope>(services.get<UserDatabaseExecutor>(),
                                               services.get<AppDatabase>());
        });
    }

    void TearDown() override {
        // Asking for the cubit would build it, so a test that never used it skips this. It is
        // closed before the database executor, which has to outlast whatever may still use it.
        if (locator.isBuilt<AuthCubit>()) {
            runTask(locator.get<AuthCubit>()->close());
        }
        runTask(executor->close());
    }

    // Two requests must give the same object.
    template <class T>
    void expectSingleton() {
        const std::shared_ptr<T> first = locator.get<T>();
        ASSERT_TRUE(first);
        EXPECT_EQ(locator.get<T>(), first);
    }

    template <class T>
    void expectFactory() {
        // Holding the first object while asking for the second matters: once freed, its address
        // could be reused and the two would look equal.
        const std::shared_ptr<T> first = locator.get<T>();
        ASSERT_TRUE(first);
        EXPECT_NE(locator.get<T>(), first);
    }

    QTemporaryDir folder;
    std::shared_ptr<test::TestSecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    std::shared_ptr<BackendClient> client;
    std::shared_ptr<UserDatabaseExecutor> executor;
    ServiceLocator locator;
};

// The client exists but initialize() has not run, so the request must throw a std::logic_error
// whose text names the cause.
TEST_F(AuthWiringTest, AskingForTheBackendClientBeforeStartUpInitialisedItFailsClearly) {
    try {
        locator.get<BackendClient>();
        FAIL() << "expected an error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("before start-up initialised it"),
                  std::string::npos);
    }
}

TEST_F(AuthWiringTest, NothingButTheEagerSingletonsExistBeforeTheFirstRequest) {
    // The configuration is the exception here: it is built during registration, while the rest
    // wait for a request.
    EXPECT_TRUE(locator.isBuilt<AppConfig>());
    EXPECT_FALSE(locator.isBuilt<BackendClient>());
    EXPECT_FALSE(locator.isBuilt<AuthService>());
    EXPECT_FALSE(locator.isBuilt<AuthCubit>());
    EXPECT_FALSE(locator.isBuilt<SecretStore>());
}

TEST_F(AuthWiringTest, EveryRegistrationResolvesWithItsKind) {
    // Has to come first, since the client, and with it what depends on it, cannot be resolved
    // before this.
    runTask(client->initialize());
    expectSingleton<BackendClient>();
    expectSingleton<HttpClient>();
    expectSingleton<SecretCipher>();
    EXPECT_EQ(locator.get<SecretCipher>(), cipher);
    expectSingleton<SecretStore>();
    expectSingleton<AuthService>();
    expectSingleton<AuthRepository>();
    expectFactory<GetCurrentUser>();
    expectFactory<SendSignInCode>();
    expectFactory<VerifySignInCode>();
    expectFactory<SignOut>();
    expectSingleton<AccountScope>();
    expectSingleton<AuthCubit>();
    expectSingleton<SyncControl>();
    expectSingleton<LiveAssistControl>();
    expectSingleton<CoachingControl>();
    EXPECT_EQ(locator.get<AuthCubit>()->state(), AuthState::initial());
}

}  // namespace
}  // namespace tandiq
