/*
 * Checks that AuthViewModel shows a cubit's states as properties and passes its operations on to
 * that cubit. It is connected through AuthPort to a FakeAuthCubit, which records the calls and
 * emits states of its own. Calls can therefore be checked at once, while properties are waited for
 * through the event loop.
 */
#include "features/auth/presentation/auth_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/event_loop_helpers.h"
#include "ui_support/fake_auth_cubit.h"

namespace tandiq {
namespace {

using testing::FakeAuthCubit;

TEST(AuthViewModel, StepAndBusyFollowTheStatus) {
    const struct {
        AuthStatus status;
        AuthViewModel::Status shown;
        bool codeStep;
        bool busy;
    } cases[] = {
        {AuthStatus::signedOut, AuthViewModel::SignedOut, false, false},
        {AuthStatus::sendingCode, AuthViewModel::SendingCode, false, true},
        {AuthStatus::codeSent, AuthViewModel::CodeSent, true, false},
        {AuthStatus::verifying, AuthViewModel::Verifying, true, true},
        {AuthStatus::signedIn, AuthViewModel::SignedIn, false, false},
    };
    for (const auto& c : cases) {
        AuthState state;
        state.status = c.status;
        // The cubit is already in the wanted status when the view model is made, so the view model
        // has to read the starting state and not just later changes.
        AuthViewModel viewModel(AuthPort::of(FakeAuthCubit::create(state)));
        EXPECT_EQ(viewModel.status(), c.shown);
        EXPECT_EQ(viewModel.codeStep(), c.codeStep);
        EXPECT_EQ(viewModel.busy(), c.busy);
        EXPECT_EQ(viewModel.signedIn(), c.status == AuthStatus::signedIn);
    }
}

TEST(AuthViewModel, ForwardsTheOperationsAndFollowsTheStates) {
    auto cubit = FakeAuthCubit::create();
    AuthViewModel viewModel(AuthPort::of(cubit));
    QSignalSpy changed(&viewModel, &AuthViewModel::stateChanged);

    viewModel.setMode(AuthViewModel::SignUp);
    ASSERT_EQ(cubit->modeCalls.size(), 1u);
    EXPECT_EQ(cubit->modeCalls[0], AuthMode::signUp);

    viewModel.sendCode(" Ann@Example.com ", " Ann ");
    ASSERT_EQ(cubit->sendCalls.size(), 1u);
    // Spaces and capitals pass through untouched: the view model does not tidy the text itself.
    EXPECT_EQ(cubit->sendCalls[0].email, " Ann@Example.com ");
    EXPECT_EQ(cubit->sendCalls[0].name, " Ann ");
    ASSERT_TRUE(test::waitUntil([&] { return viewModel.status() == AuthViewModel::CodeSent; }));
    EXPECT_EQ(viewModel.email(), " Ann@Example.com ");
    EXPECT_EQ(viewModel.mode(), AuthViewModel::SignUp);
    // The mode change, sending and sent can each notify, so only a lower limit is checked.
    EXPECT_GE(changed.count(), 2);

    cubit->verifyFailure = QStringLiteral("That code is wrong or has expired. Request a new one.");
    viewModel.verifyCode("123456");
    // The status is CodeSent both before and after the refused check, so waiting for it could
    // succeed too early. The error is what marks the end.
    ASSERT_TRUE(test::waitUntil([&] { return viewModel.hasError(); }));
    EXPECT_EQ(viewModel.error(), "That code is wrong or has expired. Request a new one.");
    EXPECT_EQ(viewModel.status(), AuthViewModel::CodeSent);

    viewModel.resendCode();
    EXPECT_EQ(cubit->resendCalls, 1);
    viewModel.changeEmail();
    EXPECT_EQ(cubit->changeEmailCalls, 1);

    // Puts a user in place without going through the code step.
    cubit->signIn({"ann@example.com", "u1", "Ann"});
    ASSERT_TRUE(test::waitUntil([&] { return viewModel.signedIn(); }));
    EXPECT_TRUE(viewModel.hasUser());
    EXPECT_EQ(viewModel.userName(), "Ann");
    EXPECT_EQ(viewModel.userEmail(), "ann@example.com");
    viewModel.signOut();
    EXPECT_EQ(cubit->signOutCalls, 1);
    ASSERT_TRUE(test::waitUntil([&] { return !viewModel.signedIn(); }));
    EXPECT_FALSE(viewModel.hasUser());
    EXPECT_EQ(viewModel.filterCode("", "12 ab 34"), "1234");
}

}  // namespace
}  // namespace tandiq
