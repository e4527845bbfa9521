/*
 * Walks the focus through pages shown in a small window and checks that whatever gets the focus is
 * scrolled into view. One test goes down with Tab to the page's last control, the other first goes
 * down without checking and then comes back up with Shift+Tab. Controls that stay out of sight are
 * gathered by name, so that one run reports them all.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};
// The compact answer window's size, the smallest the program makes its window.
constexpr QSize kSmallWindow{440, 420};

// One page to walk through. The mode is set before going to the location, but is not used for
// /mode, where signing in already leads.
struct PageCase {
    const char* name;
    AppMode mode;
    const char* location;
    // The page's last control in the Tab order.
    const char* lastControl;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

// A page taller than the smallest window the program makes: each control Tab
// reaches, down to the page's last one, comes into view.
class SmallWindowPage : public ::testing::TestWithParam<PageCase> {
protected:
    // Signs in first in every case, and returns early for the mode picker because that page is
    // then already open.
    void open(const PageCase& c) {
        ASSERT_TRUE(screens.start(kSmallWindow)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        if (QString::fromUtf8(c.location) == QStringLiteral("/mode")) {
            return;
        }
        screens.mode().setMode(c.mode);
        screens.router().go(QString::fromUtf8(c.location));
        ASSERT_TRUE(screens.waitForPath(QString::fromUtf8(c.location)));
    }

    QQuickItem* focused() { return screens.quick().window()->activeFocusItem(); }

    bool inSight(const QQuickItem* target) { return screens.quick().inSight(target); }

    ScreensHarness screens;
};

TEST_P(SmallWindowPage, TabBringsEachControlDownToTheLastIntoView) {
    const PageCase& c = GetParam();
    open(c);
    const QString last = QString::fromUtf8(c.lastControl);
    QStringList hidden;
    for (int press = 0; press < 30; ++press) {
        screens.quick().pressKey(Qt::Key_Tab);
        QQuickItem* item = focused();
        ASSERT_NE(item, nullptr);
        // The page gets a limited time to bring the control into view. One that stays hidden is
        // recorded even if it has no object name, since the list is then no longer empty.
        if (!QuickHarness::waitFor([&] { return inSight(item); }, 1000)) {
            hidden << item->objectName();
        }
        // Stops only after the last control has been checked as well. If Tab never reaches it, the
        // loop ends after 30 presses and the assertion below fails.
        if (item->objectName() == last) {
            break;
        }
    }
    ASSERT_TRUE(focused() && focused()->objectName() == last) << "Tab reaches " << c.lastControl;
    screens.quick().saveScreenshot(
        QStringLiteral("small_window_%1").arg(QString::fromUtf8(c.name)));
    EXPECT_TRUE(hidden.isEmpty()) << "out of view: " << hidden.join(", ").toStdString();
}

// And back up again with Shift+Tab, to the page's top.
TEST_P(SmallWindowPage, BacktabBringsEachControlBackIntoView) {
    const PageCase& c = GetParam();
    open(c);
    const QString last = QString::fromUtf8(c.lastControl);
    // The focus is tested before each press, so the loop leaves it on the last control, where the
    // way back starts.
    for (int press = 0; press < 30 && !(focused() && focused()->objectName() == last); ++press) {
        screens.quick().pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(focused() && focused()->objectName() == last) << "Tab reaches " << c.lastControl;
    QStringList hidden;
    // No control ends this loop: all 30 presses are made, and each control they focus is checked,
    // including any reached after the focus passes the top.
    for (int press = 0; press < 30; ++press) {
        screens.quick().pressKey(Qt::Key_Backtab);
        QQuickItem* item = focused();
        ASSERT_NE(item, nullptr);
        if (!QuickHarness::waitFor([&] { return inSight(item); }, 1000)) {
            hidden << item->objectName();
        }
    }
    EXPECT_TRUE(hidden.isEmpty()) << "out of view: " << hidden.join(", ").toStdString();
}

// lastControl must stay the last one in the Tab order. A control placed after it would not be
// visited by the downward test.
INSTANTIATE_TEST_SUITE_P(
    Pages, SmallWindowPage,
    ::testing::Values(PageCase{"modePicker", AppMode::practice, "/mode", "practiceTile"},
                      PageCase{"liveAssistPrep", AppMode::live, "/", "prepNoJd"},
                      PageCase{"topics", AppMode::practice, "/practice/topics", "practiseNow"},
                      PageCase{"profile", AppMode::live, "/profile", "cloudSwitch"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandiq
