#include <gtest/gtest.h>

#include <QTest>

#include "../session_world.h"
#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using test::SessionWorld;
using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kSmallWindowUser{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};
// The compact answer window's size, the smallest the program makes its window.
constexpr QSize kSmallWindow{440, 420};

// A report longer than the small window's page.
DailyReport longReport() {
    DailyReport report;
    report.summary = QStringLiteral("A long session: every section of the report has lines.");
    report.perSkill = {{QStringLiteral("SQL"), 6.5, QStringLiteral("3 answered")},
                       {QStringLiteral("Kubernetes"), 4, QStringLiteral("1 answered")}};
    report.weakPoints = {QStringLiteral("Covering indexes"), QStringLiteral("Pod scheduling"),
                         QStringLiteral("Query plans")};
    report.prepareTomorrow = {QStringLiteral("Kubernetes"), QStringLiteral("Indexes")};
    report.keySkillsProgress = {{QStringLiteral("SQL"), 6.5, 2}};
    report.levelUps = {QStringLiteral("SQL reached level 2")};
    return report;
}

// A practice session in the smallest window the program makes: a control that
// gets the keyboard focus, and what a step shows, can be seen without a mouse,
// and no snack bar hides the navigation.
class PracticeSessionSmallWindow : public ::testing::Test {
protected:
    void SetUp() override {
        screens.locator().registerFactory<PracticeSessionCubit>(
            [this](ServiceLocator&) { return world.makeHolder(); });
        ASSERT_TRUE(screens.start(kSmallWindow)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kSmallWindowUser));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        screens.mode().setMode(AppMode::practice);
        screens.router().go(QStringLiteral("/practice/session/7?minutes=15"));
        ASSERT_TRUE(screens.waitForPath(QStringLiteral("/practice/session/7")));
        ASSERT_NE(item("questionText"), nullptr);
    }

    QQuickItem* item(const QString& name) { return screens.waitForShown(name); }

    bool inSight(const QQuickItem* target) { return screens.quick().inSight(target); }
    bool waitInSight(const QString& name) {
        return QuickHarness::waitFor([&] { return inSight(item(name)); });
    }

    SessionWorld world;
    ScreensHarness screens;
};

TEST_F(PracticeSessionSmallWindow, TheAnswerFieldTheScoreAndTheWayBackComeIntoView) {
    world.repository->reportToGive = longReport();
    ASSERT_NE(screens.quick().find(QStringLiteral("bottomBar")), nullptr)
        << "the small window has the bottom navigation";
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("doneButton")->hasActiveFocus(); }));
    EXPECT_TRUE(waitInSight("questionText")) << "the question, with Done focused below it";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_start"));

    // Typing puts the focus in the answer field, which scrolls into view.
    item("typingSwitch")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    EXPECT_TRUE(waitInSight("answerField")) << "the focused answer field";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_answering"));
    screens.quick().typeText(QStringLiteral("typed in a small window"));

    // F8 answers: the score shows below Next, which has the focus.
    screens.quick().pressKey(Qt::Key_F8);
    ASSERT_NE(item("feedbackCard"), nullptr);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("nextButton")->hasActiveFocus(); }));
    EXPECT_TRUE(waitInSight("nextButton")) << "the focused Next button";
    EXPECT_TRUE(waitInSight("feedbackScore")) << "the score of the answer";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_feedback"));

    // The report, longer than the page: Back to Practice has the focus and
    // can be seen; Page Up scrolls back to the report's start.
    ASSERT_TRUE(screens.quick().click(item("endButton")));
    ASSERT_NE(item("backButton"), nullptr);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("backButton")->hasActiveFocus(); }));
    EXPECT_TRUE(waitInSight("backButton")) << "the focused Back to Practice";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_report"));
    for (int press = 0; press < 10 && !inSight(item("reportSummary")); ++press) {
        screens.quick().pressKey(Qt::Key_PageUp);
    }
    EXPECT_TRUE(inSight(item("reportSummary"))) << "Page Up reaches the report's start";
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(screens.waitForPath(QStringLiteral("/practice")));
}

TEST_F(PracticeSessionSmallWindow, ASnackBarLeavesTheBottomNavigationFree) {
    // F8 without an answer says so in a snack bar.
    item("typingSwitch")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    screens.quick().pressKey(Qt::Key_F8);
    QQuickItem* snack = item("snackBar");
    ASSERT_NE(snack, nullptr);
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_snack_bar"));
    const QQuickItem* bar = item("bottomBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(QuickHarness::sceneRect(snack).intersects(QuickHarness::sceneRect(bar)))
        << "snack bar bottom " << QuickHarness::sceneRect(snack).bottom() << ", navigation top "
        << QuickHarness::sceneRect(bar).top();
}

// Each question starts in view, the next one too (typed, with the focus in
// the answer field).
TEST_F(PracticeSessionSmallWindow, TheNextQuestionIsInViewToo) {
    item("typingSwitch")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    screens.quick().typeText(QStringLiteral("typed in a small window"));
    screens.quick().pressKey(Qt::Key_F8);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("nextButton")->hasActiveFocus(); }));
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(QuickHarness::waitFor(
        [&] { return item("questionText")->property("text").toString() == "Question 2?"; }));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    EXPECT_TRUE(waitInSight("questionText")) << "the next question";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_next_question"));
}

// A snack bar lies over no control: the page keeps clear of it, with the
// focused Done button in view above it.
TEST_F(PracticeSessionSmallWindow, ASnackBarLiesOverNoControl) {
    item("typingSwitch")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    screens.quick().pressKey(Qt::Key_Tab);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("doneButton")->hasActiveFocus(); }));
    // F8 without an answer says so in a snack bar.
    screens.quick().pressKey(Qt::Key_F8);
    QQuickItem* snack = item("snackBar");
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(QuickHarness::waitFor([&] {
        return screens.quick().controlsUnder(snack).isEmpty();
    })) << "under the snack bar: "
        << screens.quick().controlsUnder(snack).join(", ").toStdString();
    EXPECT_TRUE(waitInSight("doneButton")) << "the focused Done button";
    screens.quick().saveScreenshot(QStringLiteral("practice_session_small_snack_bar_clear"));
}

}  // namespace
}  // namespace tandiq
