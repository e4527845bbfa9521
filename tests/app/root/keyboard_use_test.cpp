/*
 * Drives the real screens by key presses alone and checks where the focus goes and what the
 * focused control does. The fixture starts the screens at the sign-in page or signs in to reach
 * the mode picker; tabTo() then moves the focus by name and key() acts on whatever has it. Screen
 * changes and focus moves take time, so most steps wait for a condition before the next key is
 * sent. A key pressed too early would go to the control focused before.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QQmlProperty>
#include <QTest>

#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// Searches depth first below the control, testing a child before its descendants. The result is
// null when there is no ring, so a caller has to check before using it.
QQuickItem* ringOf(QQuickItem* control) {
    for (QQuickItem* child : control->childItems()) {
        if (child->objectName() == QStringLiteral("focusRing")) {
            return child;
        }
        if (QQuickItem* found = ringOf(child)) {
            return found;
        }
    }
    return nullptr;
}

// Keyboard use of the screens, as a new user tries it: Tab, Return, keypad
// Enter and Space only.
class KeyboardUse : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros can only be used in functions that do.
    void start() {
        ASSERT_TRUE(screens.start({1280, 800})) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.waitForPath("/sign-in"));
    }
    void startAtModePicker() {
        start();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
    }

    QQuickItem* item(const QString& name) { return screens.waitForShown(name); }
    QQuickItem* focused() { return screens.quick().window()->activeFocusItem(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(screens.quick().window(), key, modifiers);
    }
    // Presses Tab until `name` has the focus (at most 20 times).
    bool tabTo(const QString& name) {
        // The focus is looked at before each press, so a control that already has it is found
        // without any key. The twentieth press is not followed by another look: the control must
        // be reached within 19.
        for (int i = 0; i < 20; ++i) {
            if (focused() && focused()->objectName() == name) {
                return true;
            }
            key(Qt::Key_Tab);
        }
        return false;
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }

    ScreensHarness screens;
};

TEST_F(KeyboardUse, TheControlFocusedFromTheKeyboardShowsTheThemesRing) {
    startAtModePicker();
    QQuickItem* live = item("liveTile");
    QQuickItem* practice = item("practiceTile");
    ASSERT_TRUE(live && practice);
    ASSERT_NE(ringOf(live), nullptr);
    EXPECT_FALSE(ringOf(live)->isVisible());
    ASSERT_TRUE(tabTo("liveTile"));
    EXPECT_TRUE(ringOf(live)->isVisible()) << "the focused tile looks different";
    // border.color is a grouped property, which QObject::property() cannot read by its dotted
    // name; QQmlProperty resolves the path.
    EXPECT_EQ(QQmlProperty::read(ringOf(live), "border.color").value<QColor>(), QColor(0xFFFFB547))
        << "in the theme's accent";
    EXPECT_FALSE(ringOf(practice)->isVisible());
    screens.quick().saveScreenshot("mode_picker_keyboard_focus");
    ASSERT_TRUE(tabTo("practiceTile"));
    EXPECT_TRUE(ringOf(practice)->isVisible());
    EXPECT_FALSE(ringOf(live)->isVisible()) << "the ring follows the focus";
}

TEST_F(KeyboardUse, ReturnActivatesAFocusedTileAndKeypadEnterANavigationItem) {
    startAtModePicker();
    ASSERT_TRUE(tabTo("practiceTile"));
    key(Qt::Key_Return);
    ASSERT_TRUE(screens.waitForPath("/practice"));
    EXPECT_EQ(screens.mode().state(), AppMode::practice);

    ASSERT_NE(item("navItem1"), nullptr);
    ASSERT_TRUE(tabTo("navItem1"));
    // Qt reports the keypad's Enter as a different key from Return, so a control that handles only
    // Key_Return would ignore this press.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(screens.waitForPath("/practice/topics"));
}

TEST_F(KeyboardUse, ReturnPressesAFocusedButton) {
    start();
    // Nothing is clicked or tabbed to first, so the address can only arrive in sendCalls if the
    // email field has the focus when the page opens.
    screens.quick().typeText("ann@example.com");
    ASSERT_TRUE(tabTo("mainButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return screens.auth().sendCalls.size() == 1; }));
    EXPECT_EQ(screens.auth().sendCalls[0].email, "ann@example.com");
}

TEST_F(KeyboardUse, CollapsingTheSidebarKeepsTheFocusOnTheMenuToggle) {
    startAtModePicker();
    screens.mode().setMode(AppMode::live);
    screens.router().go("/history");
    ASSERT_TRUE(screens.waitForPath("/history"));
    ASSERT_NE(item("sidebar"), nullptr);
    ASSERT_TRUE(tabTo("menuToggle"));

    key(Qt::Key_Return);
    QQuickItem* strip = item("collapsedSidebar");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(waitFor([&] { return focused() && focused()->objectName() == "menuToggle"; }));
    // The toggles of the sidebar and of the collapsed strip share one object name, so the name
    // alone cannot tell which has the focus; the ancestor check can.
    EXPECT_TRUE(strip->isAncestorOf(focused())) << "the strip's toggle has the focus";
    EXPECT_TRUE(ringOf(focused())->isVisible());

    key(Qt::Key_Space);
    QQuickItem* sidebar = item("sidebar");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(waitFor([&] { return focused() && sidebar->isAncestorOf(focused()); }));
    EXPECT_EQ(focused()->objectName(), "menuToggle");
}

// One sign-in attempt that fails: the failure text the fake backend is given and the object name
// of the field that must end up focused. typedName is used only when signUp is set.
struct ErrorFocusCase {
    const char* name;
    bool signUp;
    const char* typedName;
    const char* failure;
    const char* fieldWithFocus;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const ErrorFocusCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorFocus : public KeyboardUse, public ::testing::WithParamInterface<ErrorFocusCase> {};

TEST_P(ErrorFocus, TheFieldTheErrorIsAboutTakesTheFocus) {
    const ErrorFocusCase& c = GetParam();
    screens.auth().sendFailure = QString::fromUtf8(c.failure);
    start();
    if (c.signUp) {
        ASSERT_TRUE(tabTo("segment1"));
        key(Qt::Key_Space);
        // Choosing sign-up moves the focus to the name field by itself. Typing before that has
        // happened would send the text to another control.
        ASSERT_TRUE(waitFor([&] { return focused() && focused()->objectName() == "nameField"; }));
        screens.quick().typeText(QString::fromUtf8(c.typedName));
        ASSERT_TRUE(tabTo("emailField"));
    }
    screens.quick().typeText("ann@example.com");
    // A request that reaches the backend stays under way until the disabled
    // fields have lost the focus (a missing name is refused before it).
    screens.auth().hold();
    key(Qt::Key_Return);
    // Either outcome shows that Return was handled: a held request has disabled the fields, or the
    // form refused the input itself and shows the error at once. Releasing only after this ensures
    // that a held request fails while its fields are disabled.
    ASSERT_TRUE(waitFor([&] {
        return !item("emailField")->isEnabled() || QuickHarness::isShown(item("errorLine"));
    }));
    screens.auth().release();
    ASSERT_TRUE(waitFor([&] { return QuickHarness::isShown(item("errorLine")); }));
    EXPECT_TRUE(waitFor([&] { return focused() && focused()->objectName() == c.fieldWithFocus; }))
        << (focused() ? focused()->objectName().toStdString() : "no focus");
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SignIn, ErrorFocus,
    ::testing::Values(
        ErrorFocusCase{"missingName", true, " ", "Enter your name.", "nameField"},
        ErrorFocusCase{"noAccount", false, "", "No account with this email yet. Use Sign up first.",
                       "emailField"},
        ErrorFocusCase{"signUpAddress", true, "Ann", "Enter a valid email address.", "emailField"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardUse, AFailedCodeCheckFocusesTheCodeField) {
    screens.auth().verifyFailure =
        QStringLiteral("That code is wrong or has expired. Request a new one.");
    start();
    screens.quick().typeText("ann@example.com");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return focused() && focused()->objectName() == "codeField"; }));
    screens.quick().typeText("123456");
    // Moves the focus off the code field first; otherwise the final check could pass without the
    // failure moving the focus at all.
    ASSERT_TRUE(tabTo("mainButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return QuickHarness::isShown(item("errorLine")); }));
    EXPECT_TRUE(waitFor([&] { return focused() && focused()->objectName() == "codeField"; }));
}

}  // namespace
}  // namespace tandiq
