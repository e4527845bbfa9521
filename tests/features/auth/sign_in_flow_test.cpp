/*
 * Runs the sign-in cubit over the real repository and Supabase service against a backend the tests
 * steer through `standin`, and checks the state the user would see after each step. The fixture
 * builds the chain from client to service, repository, use cases and cubit; a test then sends a
 * code, reads it back by address and verifies it. Results are checked directly once a task has
 * ended, while the signed-in state and the switches of the account scope are waited for.
 */
#include <gtest/gtest.h>

#include "backend_test_kit.h"
#include "core/l10n/app_localizations.h"
#include "core/services/auth/supabase_auth_service.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/presentation/auth_cubit.h"
#include "standin.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;
using test::Standin;
using test::waitUntil;

// Records the switches; fails them while `failing` is set.
class RecordingScope final : public AccountScope {
public:
    // The call is recorded before the error is raised, so a refused switch still counts in
    // `calls`. As this is a coroutine, the error reaches whoever awaits the task.
    QCoro::Task<> switchTo(std::optional<AuthUser> user) override {
        calls.push_back(user);
        if (failing) {
            throw std::runtime_error("cannot open the database");
        }
        co_return;
    }
    std::vector<std::optional<AuthUser>> calls;
    bool failing = false;
};

class SignInFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = Standin::fromEnvironment();
        kit = std::make_unique<test::ClientKit>(standin.baseUrl, standin.apiKey);
        // The client is initialised before the service and the cubit are built on it.
        runTask(kit->client->initialize());
        auto repository = std::make_shared<AuthRepositoryImpl>(
            std::make_shared<SupabaseAuthService>(kit->client));
        // The fixture keeps its own pointer to the scope, so a test can read `calls` and flip
        // `failing` while the cubit uses the same object.
        cubit = AuthCubit::create(std::make_shared<GetCurrentUser>(repository),
                                  std::make_shared<SendSignInCode>(repository),
                                  std::make_shared<VerifySignInCode>(repository),
                                  std::make_shared<SignOut>(repository), scope);
        email = Standin::uniqueEmail("flow");
        // The initial change (nobody) is handled before the test starts.
        EXPECT_TRUE(waitUntil([&] { return scope->calls.size() == 1; }));
    }

    // The close is awaited here because the client and the scope are destroyed only after
    // TearDown.
    void TearDown() override { runTask(cubit->close()); }

    Standin standin;
    std::unique_ptr<test::ClientKit> kit;
    std::shared_ptr<RecordingScope> scope = std::make_shared<RecordingScope>();
    std::shared_ptr<AuthCubit> cubit;
    QString email;
};

TEST_F(SignInFlowTest, LogInWithoutAccountThenSignUpWrongCodeRightCodeAndSignOut) {
    // No mode has been set yet, and the address has no account, so the cubit stays in the address
    // step.
    runTask(cubit->sendCode(email, ""));
    EXPECT_EQ(cubit->state().status, AuthStatus::signedOut);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("No account with this email yet. Use Sign up first."));

    cubit->setMode(AuthMode::signUp);
    // The capitals and outer spaces must be cleaned off: the code is looked up under `email` and
    // the user must be named "Ada Lovelace".
    runTask(cubit->sendCode(email.toUpper(), " Ada Lovelace "));
    ASSERT_EQ(cubit->state().status, AuthStatus::codeSent);
    const QString code = standin.lastCode(email);

    // Picks six digits sure to differ from the sent code: if that is "000000", "999999" is tried.
    // The form is valid, so the refusal comes from the backend.
    runTask(cubit->verifyCode(code == "000000" ? "999999" : "000000"));
    EXPECT_EQ(cubit->state().status, AuthStatus::codeSent);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("That code is wrong or has expired. Request a new one."));

    // "123456" would be typed as "123 456". The wrong try before must not have used up the code.
    runTask(cubit->verifyCode(code.left(3) + " " + code.mid(3)));
    ASSERT_TRUE(waitUntil([&] { return cubit->state().status == AuthStatus::signedIn; }));
    ASSERT_TRUE(cubit->state().user);
    EXPECT_EQ(cubit->state().user->email, email);
    EXPECT_EQ(cubit->state().user->name, "Ada Lovelace");
    EXPECT_EQ(scope->calls.back(), cubit->state().user);

    runTask(cubit->signOut());
    EXPECT_EQ(cubit->state(), AuthState::initial());
    // The cubit's state is already reset when signOut ends, but the scope's switch to nobody may
    // follow later.
    ASSERT_TRUE(waitUntil([&] { return scope->calls.back() == std::nullopt; }));
    EXPECT_FALSE(kit->client->auth().currentSession());
}

TEST_F(SignInFlowTest, AnExpiredCodeAsksForANewOne) {
    cubit->setMode(AuthMode::signUp);
    runTask(cubit->sendCode(email, "Ada"));
    const QString code = standin.lastCode(email);
    // The code is read first and then expired, so the right digits are refused for their age
    // alone.
    standin.expireCode(email);
    runTask(cubit->verifyCode(code));
    EXPECT_EQ(cubit->state().status, AuthStatus::codeSent);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("That code is wrong or has expired. Request a new one."));
}

TEST_F(SignInFlowTest, TooManyEmailsIsToldInTheAddressStep) {
    // The refusal must be set up before the send it is meant for.
    standin.refuseNextCode(email, 429, "over_email_send_rate_limit", "email rate limit exceeded");
    cubit->setMode(AuthMode::signUp);
    runTask(cubit->sendCode(email, "Ada"));
    EXPECT_EQ(cubit->state().status, AuthStatus::signedOut);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("Too many emails. Wait a few minutes, then resend the code."));
}

TEST_F(SignInFlowTest, WhenTheAccountCannotBeOpenedTheFormReturnsToTheCodeStepSignedOut) {
    // SetUp has already waited for the first switch, so the one that fails is the sign-in's.
    scope->failing = true;
    cubit->setMode(AuthMode::signUp);
    runTask(cubit->sendCode(email, "Ada"));
    runTask(cubit->verifyCode(standin.lastCode(email)));
    ASSERT_TRUE(waitUntil([&] { return cubit->state().status == AuthStatus::codeSent; }));
    EXPECT_EQ(cubit->state().error, std::optional<QString>(appMessages().authAccountNotOpened()));
    // The backend accepted the code, yet no session may stay behind when the account's data did
    // not open.
    EXPECT_FALSE(kit->client->auth().currentSession());

    // A new code then signs in once the data opens again.
    scope->failing = false;
    // resendCode takes no address: the cubit must still hold the one from sendCode after the
    // failure.
    runTask(cubit->resendCode());
    runTask(cubit->verifyCode(standin.lastCode(email)));
    ASSERT_TRUE(waitUntil([&] { return cubit->state().status == AuthStatus::signedIn; }));
}

}  // namespace
}  // namespace tandiq
