/*
 * Checks the Auth object used from QML over an AuthCubit whose backend is a FakeSignIn. Its change
 * signals fall into three groups, for status, form and user, and the tests count each with a spy.
 * Each action is followed by a wait for its own signal, and the spies are cleared before the next.
 * Holding the backend keeps a request open so that the busy statuses can be seen.
 */
#include "features/auth/presentation/qml_auth.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "ui_support/fake_sign_in.h"

namespace tandiq {
namespace {

using qml::Auth;
using testing::FakeSignIn;

class QmlAuth : public ::testing::Test {
protected:
    // The order of these members matters. Each is built from the ones above it, and they are
    // destroyed in reverse, so the spies go before the object they watch.
    std::shared_ptr<FakeSignIn> backend = std::make_shared<FakeSignIn>();
    std::shared_ptr<AuthCubit> cubit = FakeSignIn::holderOver(backend);
    Auth auth{cubit};
    QSignalSpy statusChanged{&auth, &Auth::statusChanged};
    QSignalSpy formChanged{&auth, &Auth::formChanged};
    QSignalSpy userChanged{&auth, &Auth::userChanged};

    // The counts asserted are per action, so this is called once the signals of the previous
    // action have arrived. A late one would be counted for the next.
    void clearSpies() {
        statusChanged.clear();
        formChanged.clear();
        userChanged.clear();
    }
};

TEST_F(QmlAuth, StepAndBusyFollowTheStatus) {
    EXPECT_EQ(auth.status(), Auth::SignedOut);
    EXPECT_FALSE(auth.codeStep());
    EXPECT_FALSE(auth.busy());

    // The hold comes before the call; otherwise the answer could arrive and the sending status
    // pass before the test sees it.
    backend->hold();
    auth.sendCode("ann@example.com", QString());
    ASSERT_TRUE(test::waitUntil([&] { return auth.status() == Auth::SendingCode; }));
    EXPECT_FALSE(auth.codeStep());
    EXPECT_TRUE(auth.busy());
    backend->release();
    ASSERT_TRUE(test::waitUntil([&] { return auth.status() == Auth::CodeSent; }));
    EXPECT_TRUE(auth.codeStep());
    EXPECT_FALSE(auth.busy());

    backend->hold();
    auth.verifyCode("123456");
    ASSERT_TRUE(test::waitUntil([&] { return auth.status() == Auth::Verifying; }));
    EXPECT_TRUE(auth.codeStep());
    EXPECT_TRUE(auth.busy());
    backend->release();
    // The fake completes the sign-in by itself once released: the test pushes no user here.
    ASSERT_TRUE(test::waitUntil([&] { return auth.status() == Auth::SignedIn; }));
    EXPECT_FALSE(auth.codeStep());
    EXPECT_FALSE(auth.busy());
    EXPECT_TRUE(auth.signedIn());
}

// Each group's signal comes only when a property of that group changed, so a
// binding to the user is not re-evaluated while the form's step moves.
TEST_F(QmlAuth, EachGroupAnnouncesOnlyItsOwnChanges) {
    auth.setMode(Auth::SignUp);
    ASSERT_TRUE(test::waitUntil([&] { return formChanged.count() == 1; }));
    EXPECT_EQ(auth.mode(), Auth::SignUp);
    EXPECT_EQ(statusChanged.count(), 0) << "signed out before and after";
    EXPECT_EQ(userChanged.count(), 0);

    clearSpies();
    auth.sendCode(" Ann@Example.com ", " Ann ");
    ASSERT_TRUE(test::waitUntil([&] { return auth.status() == Auth::CodeSent; }));
    ASSERT_EQ(backend->sendCalls.size(), 1u);
    // The cubit tidies what it sends on, so the backend gets the trimmed, lower-case address and
    // the trimmed name.
    EXPECT_EQ(backend->sendCalls[0].email, "ann@example.com");
    EXPECT_EQ(backend->sendCalls[0].name, "Ann");
    EXPECT_EQ(auth.email(), " Ann@Example.com ") << "the form keeps what was typed";
    EXPECT_EQ(auth.name(), " Ann ");
    ASSERT_TRUE(test::waitUntil([&] { return statusChanged.count() == 2; }))
        << "sending, then sent";
    EXPECT_EQ(formChanged.count(), 1) << "the address and name once";
    EXPECT_EQ(userChanged.count(), 0);

    clearSpies();
    backend->verifyFailure =
        QStringLiteral("That code is wrong or has expired. Request a new one.");
    auth.verifyCode("123456");
    ASSERT_TRUE(test::waitUntil([&] { return auth.hasError(); }));
    EXPECT_EQ(auth.error(), "That code is wrong or has expired. Request a new one.");
    EXPECT_EQ(auth.status(), Auth::CodeSent);
    EXPECT_EQ(backend->verifyCalls, std::vector<QString>{"123456"});
    // CodeSent to Verifying and back makes two signals, though the status ends where it began. The
    // error does not belong to the form group, which stays silent.
    ASSERT_TRUE(test::waitUntil([&] { return statusChanged.count() == 2; }));
    EXPECT_EQ(formChanged.count(), 0);

    clearSpies();
    auth.changeEmail();
    // The step back and the cleared error arrive together under one signal.
    ASSERT_TRUE(test::waitUntil([&] { return statusChanged.count() == 1; }));
    EXPECT_EQ(auth.status(), Auth::SignedOut);
    EXPECT_FALSE(auth.hasError());
    EXPECT_EQ(auth.email(), " Ann@Example.com ");

    clearSpies();
    backend->signIn({"ann@example.com", "u1", "Ann"});
    ASSERT_TRUE(test::waitUntil([&] { return userChanged.count() == 1; }));
    EXPECT_TRUE(auth.signedIn());
    EXPECT_TRUE(auth.hasUser());
    EXPECT_EQ(auth.userName(), "Ann");
    EXPECT_EQ(auth.userEmail(), "ann@example.com");

    clearSpies();
    auth.signOut();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.signedIn(); }));
    EXPECT_EQ(backend->signOutCalls, 1);
    ASSERT_TRUE(test::waitUntil([&] { return userChanged.count() == 1; }));
    EXPECT_FALSE(auth.hasUser());
    // Without a user the address reads as an empty text, not as the last user's.
    EXPECT_EQ(auth.userEmail(), "");
}

TEST_F(QmlAuth, FiltersTheCodeAsTyped) {
    EXPECT_EQ(auth.filterCode("", "12 ab 34"), "1234");
}

}  // namespace
}  // namespace tandiq
