/*
 * Runs the signed-in shell and the mode picker in a real Qt Quick window, steering them with
 * clicks, drags and key presses and then reading item properties by object name. The fixture owns
 * one harness per test, which has to be started and signed in before items can be looked up; most
 * tests do this through the fixture's sign-in helper. Layout changes, page changes and the sliding
 * sheet settle through the event loop, so checks that depend on them poll for a condition. The
 * expected pixel widths and window limits are written out as numbers, so a change to the layout
 * has to be made here too.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

// The third field, the name, is empty on purpose: the shell then shows the e-mail address as the
// display text, which the tooltip and sheet subtitle checks rely on.
const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

class HomeShellScreen : public ::testing::Test {
protected:
    // Signed in as Ann (no name), in `mode`, at `location`, in a window of `size`.
    void startSignedIn(std::optional<AppMode> mode, const QString& location, QSize size) {
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void.
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        // Without a mode the helper stops on the picker and `location` is not used.
        if (mode) {
            // The mode is set before the navigation so that the router already knows it when it
            // decides where `location` leads.
            screens.mode().setMode(*mode);
            screens.router().go(location);
            // Waits for the path the router reports after go(), not for `location` itself, so a
            // redirect would be followed rather than time out.
            ASSERT_TRUE(screens.waitForPath(screens.router().path()));
        }
    }

    // Looks the item up once, without waiting, and gives null when there is none; use shown() for
    // an item that is still to appear.
    QQuickItem* item(const QString& name) { return screens.quick().find(name); }

    // How far the sheet holding `inside` has slid in (1 when fully open).
    static double sheetPosition(QQuickItem* inside) {
        // Climbs the visual parents. The drawer is a popup and not an item, so it is not in that
        // chain itself; it is found as the QObject parent of one of the items. Its class is
        // matched by name, which needs no private Qt header.
        for (QQuickItem* at = inside; at; at = at->parentItem()) {
            if (QObject* popup = at->parent(); popup && popup->inherits("QQuickDrawer")) {
                return popup->property("position").toDouble();
            }
        }
        // An item outside a drawer gives -1, which lies outside the drawer's range of 0 to 1, so a
        // wait for 1.0 fails instead of passing by accident.
        return -1;
    }
    QQuickItem* shown(const QString& name) { return screens.waitForShown(name); }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    // Finds the heading inside the frame of the topmost shell page. Searching that frame, rather
    // than the whole window, keeps the title of a page lower in the stack from being returned.
    // Gives null without a page, a frame or a heading.
    QQuickItem* pageTitle() {
        PageScope* top = screens.router().shellPages()->top();
        QQuickItem* frame = top ? item("page:" + top->key()) : nullptr;
        return frame ? frame->findChild<QQuickItem*>("pageTitle") : nullptr;
    }
    // A page without a heading gives an empty string, so a comparison fails with a readable
    // message instead of dereferencing null.
    QString titleShown() {
        QQuickItem* title = pageTitle();
        return title ? title->property("text").toString() : QString();
    }

    ScreensHarness screens;
};

// Takes the whole path by pointer and keyboard, without the sign-in shortcut the other tests use:
// address, code, mode picker, practice shell, and back through the picker to the live shell.
TEST_F(HomeShellScreen, ClickThroughSignInToTheModePickerAndTheShell) {
    ASSERT_TRUE(screens.start({1280, 800})) << screens.quick().lastErrors().toStdString();
    ASSERT_TRUE(screens.waitForPath("/sign-in"));
    ASSERT_TRUE(screens.quick().click("emailField"));
    screens.quick().typeText("ann@example.com");
    ASSERT_TRUE(screens.quick().click("mainButton"));
    // The code is typed without clicking its field first, so the field must be visible and have
    // taken the focus by itself before the keys are sent.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* code = item("codeField");
        return code && QuickHarness::isShown(code) && code->hasActiveFocus();
    }));
    screens.quick().typeText("123456");
    ASSERT_TRUE(screens.quick().click("mainButton"));

    ASSERT_TRUE(screens.waitForPath("/mode"));
    QTest::mouseMove(screens.quick().window(), QPoint(5, 795));  // hover nothing
    screens.quick().saveScreenshot("mode_picker_1280x800");
    // Equal y with equal height means one row; in a narrow window the tiles stack instead.
    EXPECT_EQ(item("liveTile")->y(), item("practiceTile")->y()) << "side by side";
    EXPECT_EQ(item("liveTile")->height(), item("practiceTile")->height());

    ASSERT_TRUE(screens.quick().click("practiceTile"));
    ASSERT_TRUE(screens.waitForPath("/practice"));
    EXPECT_EQ(screens.mode().state(), AppMode::practice);
    EXPECT_EQ(titleShown(), "Today's practice");
    QQuickItem* sidebar = shown("sidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->width(), 212);
    // Practice mode has Profile at index 3, behind three other destinations; live mode has one
    // destination fewer, so there Profile is at index 2.
    EXPECT_EQ(item("navItem0")->property("label").toString(), "Practice");
    EXPECT_TRUE(item("navItem0")->property("selected").toBool());
    EXPECT_EQ(item("navItem3")->property("label").toString(), "Profile");
    screens.quick().saveScreenshot("home_shell_1280x800");

    ASSERT_TRUE(screens.quick().click("navItem1"));
    ASSERT_TRUE(screens.waitForPath("/practice/topics"));
    EXPECT_TRUE(item("navItem1")->property("selected").toBool());
    EXPECT_FALSE(item("navItem0")->property("selected").toBool());
    EXPECT_EQ(titleShown(), "Topics to improve");

    ASSERT_TRUE(screens.quick().click("switchModeItem"));
    ASSERT_TRUE(screens.waitForPath("/mode"));
    // The old mode must survive the visit to the picker, since it is replaced only by picking a
    // tile.
    EXPECT_EQ(screens.mode().state(), AppMode::practice) << "leaving for /mode keeps the mode";
    ASSERT_TRUE(screens.quick().click("liveTile"));
    ASSERT_TRUE(screens.waitForPath("/"));
    EXPECT_NE(shown("liveAssistPage"), nullptr);
    EXPECT_EQ(item("navItem0")->property("label").toString(), "Live");
    EXPECT_EQ(item("navItem2")->property("label").toString(), "Profile");
    // In live mode the list ends at index 2, so the fourth item of practice mode must be gone
    // after the switch.
    EXPECT_EQ(item("navItem3"), nullptr);
}

// Walks one shell through its widths: 1280 and 1025 give the sidebar, 1024 and 900 the rail, 599
// the bottom bar. The page stack's x tells how much room the navigation takes beside the page:
// 212, 76, 52 when collapsed, and 0 with the bar.
TEST_F(HomeShellScreen, ThreeLayoutsAndTheCollapsedStrip) {
    startSignedIn(AppMode::live, "/history", {1280, 800});
    EXPECT_NE(shown("sidebar"), nullptr);
    EXPECT_EQ(item("shellPageStack")->x(), 212);

    screens.quick().resize({900, 800});
    QQuickItem* rail = shown("rail");
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->width(), 76);
    EXPECT_EQ(item("sidebarHandle"), nullptr) << "the rail is not resizable";
    // Polled, because the page stack may reach its new x later than the rail becomes visible.
    EXPECT_TRUE(waitFor([&] { return item("shellPageStack")->x() == 76; }));

    // These two widths pin the limit: 1024 is the last one with the rail and 1025 the first with
    // the sidebar.
    screens.quick().resize({1024, 800});
    EXPECT_NE(shown("rail"), nullptr);
    screens.quick().resize({1025, 800});
    EXPECT_NE(shown("sidebar"), nullptr);

    screens.quick().resize({599, 800});
    QQuickItem* bar = shown("bottomBar");
    ASSERT_NE(bar, nullptr);
    // Null means that the sidebar does not exist in this layout, not just that it is hidden.
    EXPECT_EQ(item("sidebar"), nullptr);
    EXPECT_TRUE(waitFor([&] { return item("shellPageStack")->x() == 0; }));
    // History is the second live destination, so the selection follows the location and not the
    // layout that was left.
    EXPECT_EQ(bar->property("selectedIndex").toInt(), 1);
    EXPECT_EQ(titleShown(), "History") << "the page survives the layout change";

    // Collapsing shows the 52-wide strip in the medium and expanded layouts.
    screens.quick().resize({1280, 800});
    ASSERT_TRUE(screens.quick().click(shown("menuToggle")));
    QQuickItem* strip = shown("collapsedSidebar");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 52);
    EXPECT_TRUE(waitFor([&] { return item("shellPageStack")->x() == 52; }));
    // The collapsed state outlives the change from 1280 to 900. Opening it again then gives the
    // rail, because the width decides what the open form is.
    screens.quick().resize({900, 800});
    EXPECT_NE(shown("collapsedSidebar"), nullptr);
    ASSERT_TRUE(screens.quick().click(shown("menuToggle")));
    EXPECT_NE(shown("rail"), nullptr);
}

// Each drag starts from the width the last one left: 212 + 100 = 312; 312 + 200 = 512, held at
// 360; 360 - 400 = -40, held at 160; 160 + 200 = 360. Adding or changing a drag shifts the
// expected widths after it.
TEST_F(HomeShellScreen, TheSidebarResizesWithinItsLimits) {
    startSignedIn(AppMode::live, "/", {1280, 800});
    QQuickItem* handle = shown("sidebarHandle");
    ASSERT_NE(handle, nullptr);
    QQuickItem* strip = handle->findChild<QQuickItem*>("resizeStrip");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(screens.quick().drag(strip, 100));
    ASSERT_TRUE(waitFor([&] { return shown("sidebar") && item("sidebar")->width() == 312; }));

    // The strip is looked up again before each drag, so that no pointer from an earlier layout is
    // used.
    strip = item("sidebarHandle")->findChild<QQuickItem*>("resizeStrip");
    ASSERT_TRUE(screens.quick().drag(strip, 200));
    ASSERT_TRUE(waitFor([&] { return item("sidebar")->width() == 360; })) << "at most 360";

    strip = item("sidebarHandle")->findChild<QQuickItem*>("resizeStrip");
    ASSERT_TRUE(screens.quick().drag(strip, -400));
    ASSERT_TRUE(waitFor([&] { return item("sidebar")->width() == 160; })) << "at least 160";

    strip = item("sidebarHandle")->findChild<QQuickItem*>("resizeStrip");
    ASSERT_TRUE(screens.quick().drag(strip, 200));
    ASSERT_TRUE(waitFor([&] { return item("sidebar")->width() == 360; }));
    // A window 1100 wide still shows the stored width: 1100 - 600 leaves more.
    screens.quick().resize({1100, 800});
    // The room left is 1100 - 600 = 500, which is above the limit of 360, so the stored width does
    // not have to shrink.
    ASSERT_TRUE(waitFor([&] { return item("sidebar") && item("sidebar")->width() == 360; }));
    // Collapsing keeps the chosen width for when it opens again.
    ASSERT_TRUE(screens.quick().click(shown("menuToggle")));
    ASSERT_NE(shown("collapsedSidebar"), nullptr);
    ASSERT_TRUE(screens.quick().click(shown("menuToggle")));
    ASSERT_NE(shown("sidebar"), nullptr);
    EXPECT_EQ(item("sidebar")->width(), 360);
}

// The location is a page below /history, which shows that a nested path still selects its
// destination in the bar.
TEST_F(HomeShellScreen, CompactBarMoreSheetAndSignOut) {
    startSignedIn(AppMode::live, "/history/3", {440, 420});
    QQuickItem* bar = shown("bottomBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("selectedIndex").toInt(), 1);
    // "More" comes after the destinations, so its index depends on the mode: 3 behind the three
    // live ones, 4 behind the four of practice.
    QQuickItem* more = item("navBarItem3");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->property("label").toString(), "More");
    EXPECT_FALSE(more->property("selected").toBool());
    screens.quick().saveScreenshot("home_shell_440x420");

    ASSERT_TRUE(screens.quick().click(more));
    QQuickItem* signOut = shown("moreSignOut");
    ASSERT_NE(signOut, nullptr);
    // The click has to wait for the full slide, since a press that begins while the sheet is
    // moving does not act.
    ASSERT_TRUE(waitFor([&] { return sheetPosition(signOut) == 1.0; })) << "the sheet is up";
    EXPECT_EQ(screens.router().location(), "/history/3") << "More leaves the location";
    EXPECT_FALSE(QuickHarness::isShown(item("moreSheetSubtitle")))
        << "no subtitle when the display text is the e-mail address";
    screens.quick().saveScreenshot("home_shell_more_440x420");
    ASSERT_TRUE(screens.quick().click(signOut));
    ASSERT_TRUE(screens.waitForPath("/sign-in"));
    EXPECT_EQ(screens.auth().signOutCalls, 1);
}

// The second press of a double-click on "More" comes while the sheet slides
// in, and "Sign out" arrives under the pointer: it must not sign out.
TEST_F(HomeShellScreen, DoubleClickOnMoreOpensTheSheetAndSignsNobodyOut) {
    startSignedIn(AppMode::live, "/history/3", {440, 420});
    QQuickItem* more = shown("navBarItem3");
    ASSERT_NE(more, nullptr);
    QQuickWindow* window = screens.quick().window();
    // The point is fixed once, in scene coordinates, and reused for both presses, as a pointer
    // that stays still during a double-click would be.
    const QPoint at = more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QQuickItem* signOut = nullptr;
    // Polls until the moving button covers the point, which is mapped into the button's own
    // coordinates each time because the button is still sliding.
    ASSERT_TRUE(waitFor([&] {
        signOut = item("moreSignOut");
        return signOut && signOut->contains(signOut->mapFromScene(QPointF(at)));
    })) << "Sign out slides in under the pointer";
    // Guards the test itself: with the sheet already open, the second press would be an ordinary
    // click and the check below would say nothing about a double-click.
    ASSERT_LT(sheetPosition(signOut), 1.0) << "the second press comes while the sheet moves";
    // Press and release are sent apart so that the press falls during the slide and the release
    // after it. The button must go by when the press began, not by when it ended.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitFor([&] { return sheetPosition(signOut) == 1.0; })) << "the sheet is up";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(screens.auth().signOutCalls, 0);
    EXPECT_EQ(screens.router().location(), "/history/3");

    // A press that begins once the sheet is open acts.
    ASSERT_TRUE(screens.quick().click(signOut));
    ASSERT_TRUE(screens.waitForPath("/sign-in"));
    EXPECT_EQ(screens.auth().signOutCalls, 1);
}

// From the keyboard: the first item has the focus once the sheet is open,
// Tab and the arrows move it with the ring showing, Return or Space choose.
TEST_F(HomeShellScreen, MoreSheetWorksFromTheKeyboard) {
    // A case sets either focusedAfter or pathAfter and leaves the other null; pathAfter decides
    // which checks run. Two Tabs lead back to "moreSwitchMode", so the focus goes round within the
    // two items of the sheet.
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;  // after the sheet is open
        const char* focusedAfter;
        const char* pathAfter;  // nullptr: the sheet stays
    } cases[] = {
        {"tab", {Qt::Key_Tab}, "moreSignOut", nullptr},
        {"tabTwice", {Qt::Key_Tab, Qt::Key_Tab}, "moreSwitchMode", nullptr},
        {"downThenUp", {Qt::Key_Down, Qt::Key_Up}, "moreSwitchMode", nullptr},
        {"spaceSwitchesMode", {Qt::Key_Space}, nullptr, "/mode"},
        {"downReturnSignsOut", {Qt::Key_Down, Qt::Key_Return}, nullptr, "/sign-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a harness of its own, because some cases end on another page or signed
        // out. The fixture's own harness is not started in this test.
        ScreensHarness run;
        ASSERT_TRUE(run.start({440, 420})) << run.quick().lastErrors().toStdString();
        ASSERT_TRUE(run.signInAs(kAnn));
        ASSERT_TRUE(run.waitForPath("/mode"));
        run.mode().setMode(AppMode::live);
        run.router().go("/history");
        ASSERT_TRUE(run.waitForPath("/history"));
        QQuickWindow* window = run.quick().window();
        auto focusedName = [&] {
            QQuickItem* focus = window->activeFocusItem();
            return focus ? focus->objectName() : QString();
        };
        // Tab to "More" and choose it with Return.
        for (int i = 0; i < 20 && focusedName() != "navBarItem3"; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        ASSERT_EQ(focusedName(), "navBarItem3");
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return focusedName() == "moreSwitchMode"; }))
            << "the first item takes the focus: " << focusedName().toStdString();
        QQuickItem* first = window->activeFocusItem();
        // visualFocus is true for focus that came by keyboard, not merely for having focus, so
        // opening the sheet has to hand on the keyboard reason.
        ASSERT_TRUE(first->property("visualFocus").toBool()) << "its ring shows";

        for (Qt::Key key : c.keys) {
            QTest::keyClick(window, key);
        }
        // Leaving the page ends the case here, since the sheet's items can no longer be asked for
        // their focus.
        if (c.pathAfter) {
            EXPECT_TRUE(run.waitForPath(c.pathAfter));
            continue;
        }
        EXPECT_EQ(focusedName(), c.focusedAfter);
        QQuickItem* focus = window->activeFocusItem();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->property("visualFocus").toBool()) << "the ring follows the focus";
        // Moving the focus must choose nothing: the location and the sign-out count stay as they
        // were.
        EXPECT_EQ(run.router().location(), "/history");
        EXPECT_EQ(run.auth().signOutCalls, 0);
        // Converted to std::string to compare the text; two `const char*` values would compare
        // addresses.
        if (std::string(c.name) == "tab") {
            run.quick().saveScreenshot("home_shell_more_keyboard_440x420");
        }
    }
}

// Signs in with a name, unlike the other tests. The name then becomes the display text, which
// leaves the address to be shown as the subtitle.
TEST_F(HomeShellScreen, MoreSheetSwitchesModeAndShowsTheAddressUnderTheName) {
    ASSERT_TRUE(screens.start({440, 420}));
    ASSERT_TRUE(screens.signInAs({"ann@example.com", "u1", "Ann Lee"}));
    ASSERT_TRUE(screens.waitForPath("/mode"));
    EXPECT_EQ(item("liveTile")->x(), item("practiceTile")->x()) << "stacked when narrow";
    EXPECT_LT(item("liveTile")->y(), item("practiceTile")->y()) << "Mock Interview first";
    screens.quick().saveScreenshot("mode_picker_440x420");
    // The practice tile is below the fold: the page scrolls to it.
    screens.quick().resize({440, 700});
    // Maps the tile's bottom edge to the window and waits until it lies within the new height of
    // 700, so that the click lands on a visible tile.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* tile = item("practiceTile");
        return tile->mapToScene(QPointF(0, tile->height())).y() <= 700;
    }));
    ASSERT_TRUE(screens.quick().click("practiceTile"));
    ASSERT_TRUE(screens.waitForPath("/practice"));
    ASSERT_TRUE(screens.quick().click("navBarItem4"));
    ASSERT_NE(shown("moreSwitchMode"), nullptr);
    // Waits for the end of the slide before clicking, as presses during it are ignored.
    ASSERT_TRUE(waitFor([&] { return sheetPosition(item("moreSwitchMode")) == 1.0; }));
    QQuickItem* subtitle = shown("moreSheetSubtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->property("text").toString(), "ann@example.com");
    ASSERT_TRUE(screens.quick().click("moreSwitchMode"));
    ASSERT_TRUE(screens.waitForPath("/mode"));
}

TEST_F(HomeShellScreen, SignOutButtonWithTooltipAndAvatar) {
    startSignedIn(AppMode::live, "/", {1280, 800});
    QQuickItem* signOut = shown("signOutButton");
    ASSERT_NE(signOut, nullptr);
    EXPECT_EQ(signOut->property("toolTip").toString(), "Sign out (ann@example.com)");
    QQuickItem* avatar = shown("avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->property("letter").toString(), "A");
    ASSERT_TRUE(screens.quick().click(signOut));
    ASSERT_TRUE(screens.waitForPath("/sign-in"));
    EXPECT_EQ(screens.auth().signOutCalls, 1) << "at once, without confirmation";
}

TEST_F(HomeShellScreen, ModeTilesStackBelow520OfRoom) {
    // The tiles get the window's width less 48 of margins.
    startSignedIn(std::nullopt, "/mode", {567, 700});
    // 567 - 48 = 519, one below the limit of 520, so the tiles stack and each takes the full
    // width.
    EXPECT_TRUE(waitFor([&] { return item("modePickerContent")->width() == 519; }));
    EXPECT_LT(item("liveTile")->y(), item("practiceTile")->y());
    EXPECT_EQ(item("liveTile")->width(), 519);
    screens.quick().resize({568, 700});
    // 568 - 48 = 520 reaches the limit: two columns with a gap of 16 are (520 - 16) / 2 = 252 wide
    // each, and the second starts 252 + 16 = 268 after the first.
    ASSERT_TRUE(waitFor([&] { return item("modePickerContent")->width() == 520; }));
    EXPECT_EQ(item("liveTile")->y(), item("practiceTile")->y());
    EXPECT_EQ(item("liveTile")->width(), 252);
    EXPECT_EQ(item("practiceTile")->x() - item("liveTile")->x(), 252 + 16);
}

TEST_F(HomeShellScreen, ProfileSetupBannerEndsTheStep) {
    *screens.resumeName = std::nullopt;
    // The résumé name is cleared before the start, so the setup step is pending by the time the
    // account is loaded.
    ASSERT_TRUE(screens.start({1280, 800}));
    ASSERT_TRUE(screens.signInAs(kAnn));
    // The enter hook reloads the flag after each account switch.
    QCoro::Task<> load = screens.profileSetup().load();
    // An account with no résumé lands on the profile first, where the other tests reach /mode
    // straight after signing in.
    ASSERT_TRUE(screens.waitForPath("/profile"));
    QQuickItem* button = shown("setupButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("text").toString(), "Skip for now");
    EXPECT_NE(shown("ProfilePage"), nullptr);
    screens.router().go("/history");
    // Read directly after go() with no wait: the redirect has to take effect within the call
    // itself.
    EXPECT_EQ(screens.router().path(), "/profile") << "setup keeps the user on the profile";

    ASSERT_TRUE(screens.quick().click(button));
    ASSERT_TRUE(screens.waitForPath("/mode")) << "home, then on to the mode picker";
    // The state is true while the step is pending, so false means that the button has ended it.
    EXPECT_FALSE(screens.profileSetup().state());
}

TEST_F(HomeShellScreen, ProfileSetupBannerSaysContinueOnceTheProfileHasAResume) {
    *screens.resumeName = std::nullopt;
    ASSERT_TRUE(screens.start({1280, 800}));
    ASSERT_TRUE(screens.signInAs(kAnn));
    QCoro::Task<> load = screens.profileSetup().load();
    ASSERT_TRUE(screens.waitForPath("/profile"));
    QQuickItem* button = shown("setupButton");
    ASSERT_NE(button, nullptr);
    // Establishes the starting text, so that the later change to "Continue" can be put down to the
    // stored résumé.
    EXPECT_TRUE(waitFor([&] { return button->property("text").toString() == "Skip for now"; }));

    // A résumé stored meanwhile; the page's holder reads the profile again.
    auto database = screens.profile().database();
    // The test body is no coroutine and cannot await the write, so it keeps the task and polls it
    // until the row is stored. Reloading the page sooner could read the profile without it.
    QCoro::Task<qint64> store =
        database->upsert(database->contextDocuments(),
                         ContextDocumentsCompanion::insert("resume", "cv.pdf", "Ann Lee",
                                                           QDateTime::currentDateTime()));
    ASSERT_TRUE(waitFor([&] { return store.isReady(); }));
    PageScope* page = screens.router().shellPages()->top();
    ASSERT_NE(page, nullptr);
    // Called by name through the meta-object, which spares the test the holder's type. Renaming
    // the method there would not break the build but would make the wait below fail.
    QMetaObject::invokeMethod(page->holder(), "load");
    EXPECT_TRUE(waitFor([&] { return button->property("text").toString() == "Continue"; }));
    EXPECT_TRUE(screens.profileSetup().state()) << "the step lasts until the button ends it";
}

// Stays in live mode throughout, so it also shows that the practice pages open by location without
// a change of mode.
TEST_F(HomeShellScreen, EveryRouteShowsItsTitledPage) {
    startSignedIn(AppMode::live, "/", {1280, 800});
    EXPECT_NE(shown("liveAssistPage"), nullptr) << "the live screen, which has no title";
    const struct {
        const char* location;
        const char* title;
    } cases[] = {
        {"/history", "History"},
        {"/practice", "Today's practice"},
        {"/practice/topics", "Topics to improve"},
    };
    for (const auto& c : cases) {
        screens.router().go(c.location);
        ASSERT_TRUE(screens.waitForPath(screens.router().path())) << c.location;
        EXPECT_EQ(titleShown(), c.title) << c.location;
    }
    // The practice history and a day have no heading of their own: without
    // sessions the history says so, and a day that cannot be read says why.
    screens.router().go("/practice/history");
    ASSERT_TRUE(screens.waitForPath("/practice/history"));
    QQuickItem* empty = shown("historyEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("text").toString(),
              "No practice sessions yet. Start one from Practice.");
    // Nothing has been practised, so there is no day to read for this number and the page shows
    // its message instead.
    screens.router().go("/practice/history/2");
    ASSERT_TRUE(screens.waitForPath("/practice/history/2"));
    EXPECT_NE(shown("dayMissing"), nullptr);
    EXPECT_FALSE(QuickHarness::isShown(item("profileSetupBanner")));
}

TEST_F(HomeShellScreen, UnknownLocationShowsTheRoutersError) {
    startSignedIn(AppMode::live, "/", {1280, 800});
    screens.router().go("/nowhere");
    // Waits for the error page rather than for a path, because no route matches this location.
    QQuickItem* error = shown("routeErrorPage");
    ASSERT_NE(error, nullptr);
}

}  // namespace
}  // namespace tandiq
