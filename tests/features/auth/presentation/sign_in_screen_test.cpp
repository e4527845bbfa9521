/*
 * Runs the sign-in page in a window and works it with clicks and key presses, checking which items
 * show, are enabled or have the focus, and what reaches the fake backend. A test sets the
 * backend's answers, calls start(), acts, and then polls until the page has caught up. Holding the
 * backend keeps a request open for as long as the busy page is being checked. Items are looked up
 * by name on each use, because the page creates and removes some of them as it changes.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "core/l10n/app_localizations.h"
#include "support/run_task.h"
#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

class SignInScreen : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need it, so a failure ends this helper only. The
    // default size is wide enough for the presentation panel.
    void start(QSize size = {1280, 800}) {
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.waitForPath("/sign-in"));
    }

    QQuickItem* item(const char* name) { return screens.quick().find(name); }
    bool shown(const char* name) { return QuickHarness::isShown(item(name)); }
    // This and the two helpers below dereference the item, so they are for names the page has
    // already created. An item that may be absent goes through shown() or item().
    QString text(const char* name) { return item(name)->property("text").toString(); }
    bool enabled(const char* name) { return item(name)->isEnabled(); }
    bool focused(const char* name) { return item(name)->hasActiveFocus(); }

    // Clicks into the field and types once it has the focus; false when it
    // does not show or take the focus.
    [[nodiscard]] bool typeInto(const char* name, const QString& typed) {
        // Keys go to whichever item has the focus, so typing before the field has it could fill
        // another field.
        if (!screens.quick().click(name) || !QuickHarness::waitFor([&] { return focused(name); })) {
            return false;
        }
        screens.quick().typeText(typed);
        return true;
    }

    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }

    ScreensHarness screens;
};

TEST_F(SignInScreen, AddressStepInLogInMode) {
    start();
    EXPECT_TRUE(shown("modeSwitch"));
    EXPECT_EQ(item("modeSwitch")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(text("modeLine"),
              "Welcome back. Enter your email and we'll send you a one-time code.");
    EXPECT_FALSE(shown("nameField"));
    EXPECT_TRUE(shown("emailField"));
    EXPECT_FALSE(shown("codeField"));
    EXPECT_FALSE(shown("errorLine"));
    EXPECT_EQ(text("mainButton"), "Send code");
    EXPECT_TRUE(enabled("mainButton"));
    EXPECT_FALSE(shown("changeEmailButton"));
    // The focus may arrive after the page is shown, so it is polled for and not read once.
    EXPECT_TRUE(waitFor([&] { return focused("emailField"); })) << "e-mail takes the focus";
}

TEST_F(SignInScreen, SwitchingModesKeepsTheTypedTextsAndClearsTheError) {
    screens.auth().sendFailure =
        QStringLiteral("No account with this email yet. Use Sign up first.");
    start();
    ASSERT_TRUE(typeInto("emailField", " Ann@Example.com "));
    // Return in the e-mail field sends the request, just as the main button does.
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("errorLine"); }));
    EXPECT_EQ(text("errorLine"), "No account with this email yet. Use Sign up first.");
    EXPECT_FALSE(shown("codeField")) << "a refused request stays in the address step";

    // segment1 is sign up and segment0 is log in, matching the index 0 that the switch starts
    // with.
    ASSERT_TRUE(screens.quick().click("segment1"));
    ASSERT_TRUE(waitFor([&] { return shown("nameField"); }));
    EXPECT_EQ(screens.authHolder().state().mode, AuthMode::signUp);
    EXPECT_FALSE(shown("errorLine"));
    EXPECT_EQ(text("modeLine"),
              "Create your account. We'll email you a one-time code to confirm it.");
    EXPECT_TRUE(waitFor([&] { return focused("nameField"); })) << "the name takes the focus";
    EXPECT_EQ(text("emailField"), " Ann@Example.com ");
    screens.quick().typeText("ann lee");
    screens.quick().pressKey(Qt::Key_Return);  // Enter in the name field does nothing
    // The one call is the refused request from log in mode, so Return in the name field has added
    // none.
    EXPECT_TRUE(screens.auth().sendCalls.size() == 1u);

    ASSERT_TRUE(screens.quick().click("segment0"));
    ASSERT_TRUE(waitFor([&] { return !shown("nameField"); }));
    // The field is hidden but not removed, so it can still be found and read.
    EXPECT_EQ(text("nameField"), "ann lee") << "the hidden name stays in its field";
    EXPECT_EQ(text("mainButton"), "Send code");
}

TEST_F(SignInScreen, BusyStatusesDisableTheFormAndTheCodeStepFollows) {
    start();
    ASSERT_TRUE(screens.quick().click("segment1"));
    ASSERT_TRUE(waitFor([&] { return shown("nameField"); }));
    ASSERT_TRUE(typeInto("nameField", " Ann "));
    ASSERT_TRUE(typeInto("emailField", " Ann@Example.com "));
    // Held before the click, so that the request cannot finish while the disabled form is being
    // checked.
    screens.auth().hold();
    ASSERT_TRUE(screens.quick().click("mainButton"));

    // Sending: switch, fields and main button disabled, a spinner, no error.
    ASSERT_TRUE(waitFor([&] { return !enabled("emailField"); }));
    EXPECT_FALSE(enabled("nameField"));
    EXPECT_FALSE(enabled("modeSwitch"));
    EXPECT_FALSE(enabled("mainButton"));
    EXPECT_TRUE(shown("busySpinner"));
    EXPECT_FALSE(shown("errorLine"));
    ASSERT_EQ(screens.auth().sendCalls.size(), 1u);
    // This reads the cubit's state, which keeps the typed spaces and capitals for the form.
    EXPECT_EQ(screens.authHolder().state().email, " Ann@Example.com ") << "sent as typed";
    EXPECT_EQ(screens.authHolder().state().name, " Ann ");
    screens.quick().saveScreenshot("sign_in_sending_1280x800");

    screens.auth().release();
    ASSERT_TRUE(waitFor([&] { return shown("codeField"); }));
    // The message contains the address as typed, which explains the double space before it and the
    // space before the full stop.
    EXPECT_EQ(text("modeLine"), "Enter the code we emailed to  Ann@Example.com .");
    EXPECT_FALSE(shown("modeSwitch"));
    EXPECT_FALSE(shown("emailField"));
    EXPECT_FALSE(shown("nameField"));
    // The button follows the mode: "Create account" after a sign up request, "Sign in" after a log
    // in request.
    EXPECT_EQ(text("mainButton"), "Create account");
    EXPECT_TRUE(shown("changeEmailButton"));
    EXPECT_TRUE(shown("resendButton"));
    EXPECT_TRUE(waitFor([&] { return focused("codeField"); })) << "the code takes the focus";
    screens.quick().saveScreenshot("sign_in_code_step_1280x800");

    // Verifying: code field, main button and both text buttons disabled.
    screens.quick().typeText("123456");
    screens.auth().hold();
    // This is the keypad's Enter key; the other tests use Return. Both submit the code.
    screens.quick().pressKey(Qt::Key_Enter);
    ASSERT_TRUE(waitFor([&] { return !enabled("codeField"); }));
    EXPECT_EQ(screens.auth().verifyCalls, std::vector<QString>{"123456"});
    EXPECT_FALSE(enabled("mainButton"));
    EXPECT_FALSE(enabled("changeEmailButton"));
    EXPECT_FALSE(enabled("resendButton"));
    EXPECT_TRUE(shown("busySpinner"));
    EXPECT_FALSE(shown("errorLine"));

    screens.auth().release();
    ASSERT_TRUE(screens.waitForPath("/mode")) << "signed in: the router leaves the screen";
}

TEST_F(SignInScreen, CodeFieldTakesDigitsOnlyAtMostTen) {
    screens.auth().sendCalls.clear();
    start();
    ASSERT_TRUE(typeInto("emailField", "ann@example.com"));
    ASSERT_TRUE(screens.quick().click("mainButton"));
    ASSERT_TRUE(waitFor([&] { return shown("codeField") && focused("codeField"); }));
    // Each key is filtered as it comes: "12" stays, "a" and "b" are dropped, and "3" makes "123".
    screens.quick().typeText("12ab3");
    EXPECT_EQ(text("codeField"), "123");
    // Seven more digits after "123" fill the field to exactly ten.
    screens.quick().typeText("4567890");
    EXPECT_EQ(text("codeField"), "1234567890");
    screens.quick().typeText("1");
    EXPECT_EQ(text("codeField"), "1234567890") << "an eleventh digit changes nothing";

    // Pasting a code with spaces keeps only its digits.
    QMetaObject::invokeMethod(item("codeField"), "clear");
    // The field holds its accepted text in a property of its own. Both are emptied so that the
    // paste starts from a blank field and not from the ten digits above.
    item("codeField")->setProperty("accepted", QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("12 34 56"));
    QTest::keyClick(screens.quick().window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text("codeField"), "123456");
}

TEST_F(SignInScreen, FailedCheckKeepsTheCodeAndChangeEmailKeepsTheAddress) {
    screens.auth().verifyFailure =
        QStringLiteral("That code is wrong or has expired. Request a new one.");
    start();
    ASSERT_TRUE(typeInto("emailField", "ann@example.com"));
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("codeField") && focused("codeField"); }));
    screens.quick().typeText("654321");
    ASSERT_TRUE(screens.quick().click("mainButton"));
    ASSERT_TRUE(waitFor([&] { return shown("errorLine"); }));
    EXPECT_EQ(text("errorLine"), "That code is wrong or has expired. Request a new one.");
    EXPECT_TRUE(shown("codeField"));
    // A refused code stays in the field, so the user can correct it without typing it all again.
    EXPECT_EQ(text("codeField"), "654321");
    EXPECT_EQ(text("mainButton"), "Sign in");

    ASSERT_TRUE(screens.quick().click("changeEmailButton"));
    ASSERT_TRUE(waitFor([&] { return shown("emailField"); }));
    // The address is still there, so the main button below can send again with nothing retyped.
    EXPECT_EQ(text("emailField"), "ann@example.com");
    EXPECT_FALSE(shown("errorLine"));

    // Resending passes through the busy address step back to the code step,
    // where the code typed before is still in its field.
    ASSERT_TRUE(screens.quick().click("mainButton"));
    ASSERT_TRUE(waitFor([&] { return shown("codeField"); }));
    EXPECT_EQ(text("codeField"), "654321");
    screens.auth().hold();
    ASSERT_TRUE(screens.quick().click("resendButton"));
    ASSERT_TRUE(waitFor([&] { return shown("emailField") && !enabled("emailField"); }));
    EXPECT_EQ(screens.auth().sendCalls.size(), 3u) << "the first, the second and the resent";
    screens.auth().release();
    ASSERT_TRUE(waitFor([&] { return shown("codeField"); }));
}

TEST_F(SignInScreen, PresentationPanelOnlyOnExpandedWindows) {
    start({1280, 800});
    EXPECT_TRUE(shown("presentationPanel"));
    EXPECT_TRUE(shown("sampleCard"));
    // With the panel shown, the 1280 wide window is split in half: the panel's side ends at 640
    // and the form takes the other 640.
    EXPECT_EQ(item("signInForm")->x(), 640);
    EXPECT_EQ(item("signInForm")->width(), 640);
    ASSERT_TRUE(typeInto("emailField", "ann@example.com"));
    // 1024 is checked as a width without the panel and 1025 as one with it, so the limit lies
    // exactly between them.
    screens.quick().resize({1024, 800});
    // The panel is removed and not just hidden, so the test looks for a null item.
    EXPECT_TRUE(waitFor([&] { return item("presentationPanel") == nullptr; }));
    EXPECT_TRUE(shown("signInForm"));
    EXPECT_EQ(item("signInForm")->x(), 0);
    EXPECT_EQ(text("emailField"), "ann@example.com") << "typing survives a resize";
    screens.quick().resize({1025, 800});
    EXPECT_TRUE(waitFor([&] { return item("presentationPanel") != nullptr; }));
    // A much narrower window must drop the panel again, and the typed address has to survive all
    // three changes of size.
    screens.quick().resize({599, 800});
    EXPECT_TRUE(waitFor([&] { return item("presentationPanel") == nullptr; }));
    EXPECT_EQ(text("emailField"), "ann@example.com");
}

TEST_F(SignInScreen, TheFormIsFilledFromTheLastCodeRequest) {
    // An earlier request for a new account, refused, its error put away.
    ScreensHarness other;
    // The cubit is driven before start(), so the page has to fill its fields from a state that was
    // there before it.
    other.auth().sendFailure = QStringLiteral("Try again later.");
    other.authHolder().setMode(AuthMode::signUp);
    test::runTask(
        other.authHolder().sendCode(QStringLiteral("ann@example.com"), QStringLiteral("Ann")));
    // Going back to the address step clears the error but keeps the mode, address and name that
    // the page reads below.
    other.authHolder().changeEmail();
    ASSERT_TRUE(other.start()) << other.quick().lastErrors().toStdString();
    ASSERT_TRUE(other.waitForPath("/sign-in"));
    EXPECT_EQ(other.quick().find("emailField")->property("text").toString(), "ann@example.com");
    EXPECT_EQ(other.quick().find("nameField")->property("text").toString(), "Ann");
    // The code field is made when a code is first asked for; none shows no code.
    const QQuickItem* code = other.quick().find("codeField");
    EXPECT_TRUE(code == nullptr || code->property("text").toString().isEmpty());
}

// The message of an account whose data file cannot be read names the file:
// the long path wraps inside the form at every size.
TEST_F(SignInScreen, AnErrorNamingADataFileWrapsInsideTheForm) {
    const QString file = QStringLiteral(
        "/home/ann/.local/share/Tandiq/velvane/"
        "velvane_0b9c6c3e-1f2a-4d5e-8f90-123456789abc.sqlite");
    // The text holds both the long path and the reason, so it cannot fit on one line of the form.
    screens.auth().verifyFailure =
        appMessages().appDataFileUnreadable(file, QStringLiteral("file is not a database"));
    start({1280, 800});
    ASSERT_TRUE(typeInto("emailField", "ann@example.com"));
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("codeField") && focused("codeField"); }));
    screens.quick().typeText("654321");
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("errorLine"); }));
    EXPECT_TRUE(text("errorLine").contains(file));
    for (const QSize size : {QSize(1280, 800), QSize(440, 420)}) {
        SCOPED_TRACE(size.width());
        screens.quick().resize(size);
        QQuickItem* error = item("errorLine");
        QQuickItem* form = item("signInForm");
        // After the resize to 440 the form is still 640 wide until the new layout is done, so its
        // width shows when measuring can begin. More than one line shows that the text has
        // wrapped.
        ASSERT_TRUE(waitFor([&] {
            return form->width() <= size.width() && error->property("lineCount").toInt() > 1;
        }));
        // Both rectangles are turned into scene coordinates, because each item's own rectangle
        // starts at its own origin. The check fails if the error sticks out of the form on any
        // side.
        const QRectF inForm = form->mapRectToScene(form->boundingRect());
        EXPECT_TRUE(inForm.contains(error->mapRectToScene(error->boundingRect())));
        screens.quick().saveScreenshot(
            QStringLiteral("sign_in_data_file_error_%1x%2").arg(size.width()).arg(size.height()));
    }
}

// Saves pictures to be looked at. Apart from the page starting and the panel going away, nothing
// is asserted about them.
TEST_F(SignInScreen, Screenshots) {
    start({1280, 800});
    screens.quick().saveScreenshot("sign_in_1280x800");
    screens.quick().resize({440, 420});
    // The panel's removal shows that the narrow layout is in place, so the picture does not catch
    // the wide one.
    ASSERT_TRUE(waitFor([&] { return item("presentationPanel") == nullptr; }));
    screens.quick().saveScreenshot("sign_in_440x420");
}

// The idle page's only motion is the sample's on-air light. Its pulse is
// stepped a few times a second, so while the pulse runs one way (1.4 s) the
// window renders a handful of frames, not one per display refresh.
TEST_F(SignInScreen, TheIdlePageRendersOnlyAFewFramesPerPulse) {
    start({1280, 800});
    QQuickItem* light = screens.quick().find("sampleLight");
    ASSERT_NE(light, nullptr);
    auto pulse = [&] { return light->property("pulse").toDouble(); };
    // Counting starts near the low end of the pulse and stops near the high end, so it covers most
    // of one rise, from below 0.1 to above 0.9.
    ASSERT_TRUE(waitFor([&] { return pulse() < 0.1; }));
    int frames = 0;
    // frameSwapped comes once for each frame shown. With the window as context object, the counter
    // runs in the window's own thread even if rendering uses another, so it needs no lock.
    QObject::connect(screens.quick().window(), &QQuickWindow::frameSwapped,
                     screens.quick().window(), [&frames] { ++frames; });
    ASSERT_TRUE(waitFor([&] { return pulse() > 0.9; }));
    // At least 1.1 s of pulse time passed: one frame per refresh would be 60.
    EXPECT_LE(frames, 25);
    EXPECT_GE(frames, 5) << "the pulse still shows";
}

}  // namespace
}  // namespace tandiq
