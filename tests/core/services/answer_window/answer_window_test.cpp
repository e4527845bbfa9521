/*
 * Drives the desktop answer window service on a real QWindow through compact mode and visibility.
 * Compact mode keeps the window on top, shrinks it to 440 by 420 and remembers the size it had
 * before; leaving it restores that size and forgets it. The service gets its window through a
 * callable, which lets one test hand it null.
 */
#include <gtest/gtest.h>
#include <QVariant>
#include <QWindow>

#include "core/services/answer_window/desktop_answer_window_service.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;

class AnswerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(120, 80, 1100, 760);
        window.show();
    }

    QWindow window;
    // The callable points into this fixture. window is declared first and so destroyed last, which
    // keeps the pointer valid for as long as the service lives.
    DesktopAnswerWindowService service{[this] { return &window; }};
    bool onTop() const { return window.flags().testFlag(Qt::WindowStaysOnTopHint); }
};

TEST_F(AnswerWindowTest, CompactTwiceThenNormalRestoresTheFirstSizeAndNeverMoves) {
    runTask(service.setCompact(true));
    EXPECT_TRUE(onTop());
    EXPECT_EQ(window.size(), QSize(440, 420));
    EXPECT_EQ(window.position(), QPoint(120, 80));
    window.resize(500, 450);  // the user resizes the compact window
    // The second call sets 440 by 420 again but must not take 500 by 450 as the size to restore.
    runTask(service.setCompact(true));
    EXPECT_EQ(window.size(), QSize(440, 420));
    EXPECT_EQ(service.rememberedSize(), std::optional<QSize>(QSize(1100, 760)));
    runTask(service.setCompact(false));
    EXPECT_FALSE(onTop());
    EXPECT_EQ(window.size(), QSize(1100, 760));
    EXPECT_EQ(window.position(), QPoint(120, 80));
    EXPECT_EQ(service.rememberedSize(), std::nullopt);
}

TEST_F(AnswerWindowTest, NormalAtStartOnlyTakesTheWindowOffTheTop) {
    window.setFlag(Qt::WindowStaysOnTopHint, true);
    runTask(service.setCompact(false));
    EXPECT_FALSE(onTop());
    EXPECT_EQ(window.size(), QSize(1100, 760));
}

TEST_F(AnswerWindowTest, ToggleHidesAndShowsAndRestoresAMinimisedWindowWithoutActivatingIt) {
    runTask(service.toggleVisible());
    EXPECT_FALSE(window.isVisible());
    runTask(service.toggleVisible());
    EXPECT_TRUE(window.isVisible());
    // Qt's platform plugins read this dynamic property to show a window without giving it the
    // focus.
    EXPECT_TRUE(window.property("_q_showWithoutActivating").toBool());

    window.setWindowStates(Qt::WindowMinimized);
    // A minimised window still counts as visible in Qt, so the toggle has to restore it here
    // rather than hide it.
    runTask(service.toggleVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowMinimized));
}

TEST(AnswerWindowWithoutWindowTest, FailsToTheCaller) {
    DesktopAnswerWindowService service([] { return static_cast<QWindow*>(nullptr); });
    EXPECT_THROW(runTask(service.setCompact(true)), std::runtime_error);
    EXPECT_THROW(runTask(service.toggleVisible()), std::runtime_error);
}

}  // namespace
}  // namespace tandiq
