/*
 * Drives an AuthCubit over a fake repository and a gated account scope, and checks the states it
 * shows for the form's actions and for users pushed by the repository. Form calls run to their end
 * through runTask. User changes arrive through the event loop: a test announces one, waits until
 * the scope holds the switch, finishes or fails it, then waits for the state that follows. The
 * fixture shares the repository, scope and recorder with teardown, and make() has to come before
 * any use of the cubit.
 */
#include <gtest/gtest.h>

#include "auth_fakes.h"
#include "core/l10n/app_localizations.h"
#include "features/auth/presentation/auth_cubit.h"
#include "support/event_loop_helpers.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::FakeAuthRepository;
using test::GatedAccountScope;
using test::processPostedEvents;
using test::runTask;
using test::waitUntil;

// The two users differ in every field, so a call or state meant for one cannot pass for the other.
// Bob has an empty name.
const AuthUser ada{"ada@b.co", "0b9c6c3e-1f2a-4d5e-8f90-123456789abc", "Ada"};
const AuthUser bob{"bob@b.co", "5f0e0000-1f2a-4d5e-8f90-123456789abc", ""};

class AuthCubitTest : public ::testing::Test {
protected:
    // The starting state comes from repository->user, so a test sets that before calling this. A
    // second call overwrites both the cubit and the recorder's subscription, so the first pair has
    // to be cancelled and closed by then.
    std::shared_ptr<AuthCubit> make() {
        cubit = AuthCubit::create(std::make_shared<GetCurrentUser>(repository),
                                  std::make_shared<SendSignInCode>(repository),
                                  std::make_shared<VerifySignInCode>(repository),
                                  std::make_shared<SignOut>(repository), scope);
        states.listenTo(cubit->stream());
        return cubit;
    }

    void TearDown() override {
        // The recorder dies with the test: no state queued for it may arrive later.
        runTask(states.subscription.cancel());
        // Null when the test closed the cubit itself and reset the pointer, which keeps close()
        // from running a second time.
        if (cubit) {
            runTask(cubit->close());
        }
    }

    // Pushes a change as the repository would, with nullopt for nobody. The switch it starts stays
    // open until the test finishes or fails it.
    void announce(std::optional<AuthUser> user) { repository->changeController.add(user); }

    AuthStatus status() const { return cubit->state().status; }

    std::shared_ptr<FakeAuthRepository> repository = std::make_shared<FakeAuthRepository>();
    std::shared_ptr<GatedAccountScope> scope = std::make_shared<GatedAccountScope>();
    std::shared_ptr<AuthCubit> cubit;
    test::StreamRecorder<AuthState> states;
};

TEST_F(AuthCubitTest, StartsSignedInForTheCurrentUserElseSignedOut) {
    make();
    EXPECT_EQ(cubit->state(), AuthState::initial());
    // Teardown reaches only the last subscription and cubit, so the first ones are ended here
    // before make() replaces them.
    runTask(states.subscription.cancel());
    runTask(cubit->close());
    repository->user = ada;
    make();
    EXPECT_EQ(cubit->state(), AuthState::signedInAs(ada));
}

TEST_F(AuthCubitTest, SendingInLogInModeIgnoresTheNameAndReachesTheCodeStep) {
    make();
    // The mode is left at log in, so the name is dropped. The address goes out trimmed and in
    // lower case, while the state keeps the text as typed for the form.
    runTask(cubit->sendCode(" Ada@B.co ", "typed but unused"));
    ASSERT_EQ(repository->sends.size(), 1u);
    EXPECT_EQ(repository->sends[0].name, std::nullopt);
    EXPECT_EQ(repository->sends[0].email, "ada@b.co");
    EXPECT_EQ(status(), AuthStatus::codeSent);
    EXPECT_EQ(cubit->state().email, " Ada@B.co ");
    // The two states are sendingCode and codeSent. They reach the recorder through the stream,
    // which may be later than the end of the task.
    ASSERT_TRUE(waitUntil([&] { return states.values.size() == 2; }));
    EXPECT_EQ(states.values[0].status, AuthStatus::sendingCode);
}

TEST_F(AuthCubitTest, SigningUpSendsTheNameAndAFailureReturnsToTheAddressStep) {
    make();
    cubit->setMode(AuthMode::signUp);
    repository->sendResult =
        AuthFailure("Too many emails. Wait a few minutes, then resend the code.");
    runTask(cubit->sendCode("ada@b.co", "Ada"));
    EXPECT_EQ(repository->sends[0].name, std::optional<QString>("Ada"));
    EXPECT_EQ(status(), AuthStatus::signedOut);
    EXPECT_EQ(cubit->state().mode, AuthMode::signUp);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("Too many emails. Wait a few minutes, then resend the code."));
    EXPECT_EQ(cubit->state().name, "Ada");

    repository->sendResult = unit;
    // resendCode takes no arguments, so the address and name must come from what the cubit kept,
    // even though the failed send had put it back to signedOut.
    runTask(cubit->resendCode());
    EXPECT_EQ(status(), AuthStatus::codeSent);
    EXPECT_EQ(cubit->state().error, std::nullopt);
    EXPECT_EQ(repository->sends.size(), 2u);
}

TEST_F(AuthCubitTest, AnInvalidAddressIsRefusedBeforeAnythingIsSent) {
    make();
    cubit->setMode(AuthMode::signUp);
    // Both texts are bad here, and the blank name is the one reported: it is checked before the
    // address. The second call has a name and so gets as far as the address check.
    runTask(cubit->sendCode("not-an-address", "  "));
    EXPECT_EQ(cubit->state().error, std::optional<QString>("Enter your name."));
    runTask(cubit->sendCode("not-an-address", "Ada"));
    EXPECT_EQ(cubit->state().error, std::optional<QString>("Enter a valid email address."));
    EXPECT_TRUE(repository->sends.empty());
}

TEST_F(AuthCubitTest, ARefusedCodeReturnsToTheCodeStepWithTheError) {
    make();
    runTask(cubit->sendCode("ada@b.co", ""));
    repository->verifyResult = AuthFailure("That code is wrong or has expired. Request a new one.");
    // The space is taken out before the repository sees the code, so "123 456" arrives as
    // "123456".
    runTask(cubit->verifyCode("123 456"));
    EXPECT_EQ(repository->verifies[0].second, "123456");
    EXPECT_EQ(status(), AuthStatus::codeSent);
    EXPECT_EQ(cubit->state().error,
              std::optional<QString>("That code is wrong or has expired. Request a new one."));
    // Five digits are refused without asking the repository, which is why the number of verify
    // calls stays at one.
    runTask(cubit->verifyCode("12345"));
    EXPECT_EQ(cubit->state().error, std::optional<QString>("Enter the code from the email."));
    EXPECT_EQ(repository->verifies.size(), 1u);
}

TEST_F(AuthCubitTest, AnAcceptedCodeStaysVerifyingUntilTheAccountIsSwitched) {
    make();
    ASSERT_TRUE(waitUntil([&] { return true; }));
    runTask(cubit->sendCode("ada@b.co", ""));
    runTask(cubit->verifyCode("123456"));
    // An accepted code alone does not sign in. The cubit still needs the user from the
    // repository's stream and a finished switch of the account scope.
    EXPECT_EQ(status(), AuthStatus::verifying);
    announce(ada);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    // Gives a signedIn state that comes too early the chance to show itself while the switch is
    // still held.
    processPostedEvents();
    EXPECT_EQ(status(), AuthStatus::verifying);
    scope->finishNext();
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::signedIn; }));
    EXPECT_EQ(cubit->state(), AuthState::signedInAs(ada));
    EXPECT_EQ(scope->calls, std::vector<std::optional<AuthUser>>{ada});
}

TEST_F(AuthCubitTest, ChangesAreHandledOneAtATimeInTheirOrder) {
    make();
    announce(ada);
    announce(std::nullopt);
    announce(bob);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    // If the second or third change were started alongside the first, draining the events would
    // bring it to the scope and raise the count above one.
    processPostedEvents();
    EXPECT_EQ(scope->calls.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        // The next change starts only after the previous switch has ended, so each round waits for
        // a new gate before taking it.
        ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
        scope->finishNext();
    }
    ASSERT_TRUE(waitUntil([&] { return scope->calls.size() == 3 && scope->running == 0; }));
    // A peak of two would mean that two switches had overlapped, even if the order of the calls
    // came out right.
    EXPECT_EQ(scope->maxRunning, 1);
    EXPECT_EQ(scope->calls, (std::vector<std::optional<AuthUser>>{ada, std::nullopt, bob}));
    ASSERT_TRUE(waitUntil([&] { return cubit->state() == AuthState::signedInAs(bob); }));
    ASSERT_TRUE(waitUntil([&] { return states.values.size() == 3; }));
    EXPECT_EQ(states.values[0], AuthState::signedInAs(ada));
    EXPECT_EQ(states.values[1], AuthState::initial());
}

TEST_F(AuthCubitTest, NobodyWhileTheFormIsInProgressLeavesTheFormAlone) {
    make();
    runTask(cubit->sendCode("ada@b.co", ""));
    const AuthState before = cubit->state();
    // With the form at the code step, hearing that nobody is signed in is no news. The switch
    // still runs to its end, but the state must not fall back to signedOut.
    announce(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    scope->finishNext();
    processPostedEvents();
    EXPECT_EQ(cubit->state(), before);
}

TEST_F(AuthCubitTest, AFailedSwitchAfterACorrectCodeReturnsToTheCodeStepAndEndsTheSession) {
    make();
    runTask(cubit->sendCode("ada@b.co", ""));
    runTask(cubit->verifyCode("123456"));
    announce(ada);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    scope->failNext();
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::codeSent; }));
    // The scope fails with "disk full", yet the form shows the app's own general message and not
    // the text of the exception.
    EXPECT_EQ(cubit->state().error, std::optional<QString>(appMessages().authAccountNotOpened()));
    EXPECT_EQ(cubit->state().email, "ada@b.co");
    // The repository had already accepted the code, so its session is ended too. Otherwise it
    // would stay signed in with no account open.
    EXPECT_EQ(repository->signOuts, 1);

    // Later changes are still handled.
    announce(ada);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    scope->finishNext();
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::signedIn; }));
}

TEST_F(AuthCubitTest, ASwitchThatFailsWithAProgrammingErrorIsReportedAndStillHandled) {
    test::ReportedExceptions reported;
    make();
    runTask(cubit->sendCode("ada@b.co", ""));
    runTask(cubit->verifyCode("123456"));
    announce(ada);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    // A logic_error takes the place of the default runtime_error. The form goes back to the code
    // step just the same, but this error is also reported.
    scope->failNext(std::make_exception_ptr(std::logic_error("switched twice")));
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::codeSent; }));
    EXPECT_EQ(cubit->state().error, std::optional<QString>(appMessages().authAccountNotOpened()));
    EXPECT_EQ(reported.messages, std::vector<std::string>{"switched twice"});
}

TEST_F(AuthCubitTest, AnExpectedSwitchFailureIsNotReported) {
    test::ReportedExceptions reported;
    repository->user = ada;
    make();
    announce(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    // The default runtime_error counts as an expected failure: the status moves on and nothing is
    // reported.
    scope->failNext();
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::signedOut; }));
    EXPECT_TRUE(reported.messages.empty());
}

TEST_F(AuthCubitTest, ALostSessionWhoseSwitchFailsNoLongerShowsSignedIn) {
    repository->user = ada;
    make();
    announce(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    scope->failNext();
    ASSERT_TRUE(waitUntil([&] { return status() == AuthStatus::signedOut; }));
    // The whole state is compared, not just the status, so anything left over from ada's session
    // would fail here.
    EXPECT_EQ(cubit->state(), AuthState::initial());
}

TEST_F(AuthCubitTest, AFailedSwitchForARefreshedUserIsDropped) {
    repository->user = ada;
    make();
    announce(ada);
    ASSERT_TRUE(waitUntil([&] { return scope->hasWaiting(); }));
    scope->failNext();
    // No state change is expected, so there is nothing to wait for. Draining the events gives an
    // unwanted one time to appear.
    processPostedEvents();
    EXPECT_EQ(cubit->state(), AuthState::signedInAs(ada));
    EXPECT_TRUE(states.values.empty());
}

TEST_F(AuthCubitTest, SignOutEmitsSignedOutAtOnceOrKeepsTheStatusWithTheError) {
    repository->user = ada;
    make();
    repository->signOutResult = NetworkFailure();
    runTask(cubit->signOut());
    EXPECT_EQ(status(), AuthStatus::signedIn);
    EXPECT_EQ(cubit->state().error, std::optional<QString>("No internet connection."));
    repository->signOutResult = unit;
    // No user change is announced, so the signed-out state comes from signOut() itself, and the
    // earlier error goes with it.
    runTask(cubit->signOut());
    EXPECT_EQ(cubit->state(), AuthState::initial());
}

TEST_F(AuthCubitTest, ChangeEmailAndSetModeGoBackToTheAddressStepKeepingWhatWasTyped) {
    make();
    repository->sendResult = AuthFailure("x");
    runTask(cubit->sendCode("ada@b.co", "Ada"));
    repository->sendResult = unit;
    runTask(cubit->sendCode("ada@b.co", "Ada"));
    cubit->changeEmail();
    EXPECT_EQ(status(), AuthStatus::signedOut);
    EXPECT_EQ(cubit->state().email, "ada@b.co");
    EXPECT_EQ(cubit->state().error, std::nullopt);
    cubit->setMode(AuthMode::signUp);
    EXPECT_EQ(cubit->state().mode, AuthMode::signUp);
    // The name was typed in log in mode, where it is not sent, but the state kept it for sign up.
    EXPECT_EQ(cubit->state().name, "Ada");
}

TEST_F(AuthCubitTest, ClosingStopsHandlingChanges) {
    make();
    runTask(cubit->close());
    EXPECT_TRUE(cubit->isClosed());
    announce(ada);
    processPostedEvents();
    EXPECT_TRUE(scope->calls.empty());
    cubit.reset();
}

}  // namespace
}  // namespace tandiq
