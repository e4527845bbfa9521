/*
 * Plays whole visits to the practice session page in the real application, with the engine, voice
 * and clock replaced by a fake world. A test prepares that world, calls open() to sign in and
 * navigate to the page, then clicks, types or feeds in speech events and reads items by their
 * names. What the page shows arrives with a delay, so checks that follow an action mostly poll
 * through waitFor. The holder made for the page is kept in the fixture, which lets a test compare
 * the screen with the state behind it.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "../session_world.h"
#include "ui_support/logged_warnings.h"
#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::SessionRepository;
using test::SessionWorld;
using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// Fills every section, with a fractional score and a skill that has no note. Only the summary is
// compared by the test; the other sections show in its screenshot.
DailyReport fullReport() {
    DailyReport report;
    report.summary = QStringLiteral(
        "A steady session: joins were clear, indexes need more depth. Two answers "
        "scored, one question skipped.");
    report.perSkill = {{QStringLiteral("SQL"), 7.25, QStringLiteral("2 answered")},
                       {QStringLiteral("Kubernetes"), 5, QString()}};
    report.weakPoints = {QStringLiteral("Covering indexes in depth")};
    report.prepareTomorrow = {QStringLiteral("Kubernetes")};
    report.keySkillsProgress = {{QStringLiteral("SQL"), 7.25, 3}};
    report.levelUps = {QStringLiteral("SQL reached level 3")};
    return report;
}

// The session screen of the real application over the fake practice engine,
// voice and clock: the page's holder is the one the locator makes for the visit.
class PracticeSessionScreen : public ::testing::Test {
protected:
    // The factory is registered before the application starts, so the page gets a holder over the
    // fake world. The steps depend on each other: signing in leads to /mode, and the mode is set
    // to practice before the route is opened. The path waited for leaves out the query.
    void open(QSize size = {1280, 800}, qint64 minutes = 15) {
        screens.locator().registerFactory<PracticeSessionCubit>([this](ServiceLocator&) {
            visit = world.makeHolder();
            return visit;
        });
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        screens.mode().setMode(AppMode::practice);
        screens.router().go(QStringLiteral("/practice/session/7?minutes=%1").arg(minutes));
        ASSERT_TRUE(screens.waitForPath(QStringLiteral("/practice/session/7")));
    }

    QQuickItem* item(const QString& name) { return screens.waitForShown(name); }
    // A missing item yields a marker text, so a comparison fails with a readable message instead
    // of following a null pointer.
    QString text(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<not shown>");
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    // Posted events are processed before returning, so the page's holder has had the event by the
    // time the test goes on.
    void hear(SttEvent event) {
        world.recognizer->current().add(std::move(event));
        test::processPostedEvents();
    }
    // Looks once and does not wait, unlike item(), which makes it fit for polling inside waitFor.
    // It returns an empty string while no bar is shown.
    QString snack() {
        QQuickItem* bar = screens.quick().find(QStringLiteral("snackBar"));
        return bar && QuickHarness::isShown(bar)
                   ? bar->childItems().front()->property("text").toString()
                   : QString();
    }

    // Members are destroyed in reverse order: the screens go first, then the holder, and the world
    // that made it last.
    SessionWorld world;
    std::shared_ptr<PracticeSessionCubit> visit;
    ScreensHarness screens;
};

TEST_F(PracticeSessionScreen, AnsweringByVoiceAndByHandThenFeedbackAndReport) {
    world.repository->reportToGive = fullReport();
    open();
    EXPECT_EQ(text("questionText"), "Question 1?");
    EXPECT_EQ(text("questionSkill"), "SQL");
    EXPECT_EQ(text("clock"), "15:00");
    EXPECT_EQ(text("answeredCount"), "0 answered");
    EXPECT_EQ(text("voiceStatus"), "Getting the microphone ready - wait a moment");

    hear(SttReady{});
    hear(SttFlushed{});
    hear(SttUtterance{QStringLiteral("An index speeds up reads"), 0, 1, SpeakerLabel::you});
    EXPECT_EQ(text("voiceStatus"), "Listening - speak your answer");
    EXPECT_TRUE(waitFor([&] { return text("answerField") == "An index speeds up reads"; }));
    // 15:00 less 65 seconds is 13:55. The fake clock is moved by hand, so no real minute passes.
    world.clock->advance(65s);
    EXPECT_TRUE(waitFor([&] { return text("clock") == "13:55"; }));
    screens.quick().saveScreenshot(QStringLiteral("practice_session_answering"));

    // An edit in the field flows back as the draft; Done sends the field.
    QQuickItem* field = item("answerField");
    ASSERT_TRUE(screens.quick().click(field));
    ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
    // The click may leave the cursor anywhere in the text; Ctrl+End moves it to the end so that
    // the typed words are appended.
    QTest::keyClick(screens.quick().window(), Qt::Key_End, Qt::ControlModifier);
    screens.quick().typeText(QStringLiteral(" and writes cost more"));
    EXPECT_TRUE(waitFor(
        [&] { return visit->state().draft == "An index speeds up reads and writes cost more"; }));
    // Done does not send at once while the microphone is in use. The page waits for the recognizer
    // to hand over its last words, and the SttFlushed below is what lets the answer go out.
    ASSERT_TRUE(screens.quick().click(item("doneButton")));
    EXPECT_TRUE(waitFor([&] { return text("voiceStatus") == "Adding your last sentence..."; }));
    hear(SttFlushed{});
    ASSERT_TRUE(waitFor([&] { return item("feedbackCard") != nullptr; }));
    EXPECT_EQ(world.repository->answers.back(), "An index speeds up reads and writes cost more");
    EXPECT_EQ(text("feedbackScore"), "9/10");
    EXPECT_EQ(text("nextButton"), "Next question (F8)");
    EXPECT_EQ(text("answeredCount"), "1 answered");
    EXPECT_FALSE(item("answerField")->isEnabled());
    screens.quick().saveScreenshot(QStringLiteral("practice_session_feedback"));

    ASSERT_TRUE(screens.quick().click(item("endButton")));
    ASSERT_TRUE(waitFor([&] { return item("backButton") != nullptr; }));
    EXPECT_EQ(text("reportSummary"), fullReport().summary);
    // Uses find() because item() waits for an item to be shown, and this one must be hidden.
    EXPECT_FALSE(QuickHarness::isShown(screens.quick().find(QStringLiteral("endButton"))));
    screens.quick().saveScreenshot(QStringLiteral("practice_session_report"));

    ASSERT_TRUE(screens.quick().click(item("backButton")));
    EXPECT_TRUE(screens.waitForPath(QStringLiteral("/practice")));
}

TEST_F(PracticeSessionScreen, KeyboardAloneAnswersAndGoesOn) {
    open();
    // Called only for its wait: the question has to be on screen before the focus is checked.
    item("questionText");
    ASSERT_TRUE(waitFor([&] { return item("doneButton")->hasActiveFocus(); }))
        << "Done takes the focus when a question arrives";
    // Type instead, by Tab and Space: the field takes the focus.
    QQuickItem* typing = item("typingSwitch");
    // Space acts on the focused item, so the switch is given the focus first, as Tab would do.
    typing->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return visit->state().typing; }));
    EXPECT_TRUE(waitFor([&] { return item("answerField")->hasActiveFocus(); }));
    EXPECT_EQ(text("voiceStatus"), "Microphone off");
    screens.quick().typeText(QStringLiteral("typed at the keyboard"));
    screens.quick().pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return item("doneButton")->hasActiveFocus(); }))
        << "Tab leaves the field for Done";
    screens.quick().pressKey(Qt::Key_F8);
    ASSERT_TRUE(waitFor([&] { return item("feedbackCard") != nullptr; }));
    EXPECT_EQ(world.repository->answers.back(), "typed at the keyboard");
    EXPECT_TRUE(waitFor([&] { return item("nextButton")->hasActiveFocus(); }));
    // Return works here because Next already has the focus, so the mouse is never needed.
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return text("questionText") == "Question 2?"; }));
}

TEST_F(PracticeSessionScreen, MessagesTimeUpAndFailures) {
    open({1280, 800}, 1);
    item("questionText");
    // An error on the newest capture switches the page to typing by itself, which the checked
    // switch below confirms.
    world.microphone->captures.back().addError(std::runtime_error("no device"));
    EXPECT_TRUE(waitFor(
        [&] { return snack() == "The microphone is not available. Type your answer instead."; }));
    EXPECT_EQ(text("voiceStatus"), "Microphone not available");
    EXPECT_TRUE(item("typingSwitch")->property("checked").toBool());

    // The session was opened with one minute, so 60 seconds use it up exactly. The question stays
    // open, and Done and Skip still respond.
    world.clock->advance(60s);
    EXPECT_TRUE(waitFor([&] { return text("clock") == "Time's up - finish this one"; }));
    EXPECT_EQ(item("timerIcon")->property("color").value<QColor>(), QColor(0xFF, 0xB5, 0x47));

    ASSERT_TRUE(screens.quick().click(item("doneButton")));
    EXPECT_TRUE(waitFor([&] { return snack() == "Type an answer, or Skip."; }));

    // Holding the report call keeps it pending long enough to see End disabled. With the time up,
    // Skip leads to the report and not to another question. The release then lets the prepared
    // failure through.
    world.repository->reportFailure =
        ServerFailure(QStringLiteral("The report could not be written."));
    world.repository->hold(SessionRepository::report);
    ASSERT_TRUE(screens.quick().click(item("skipButton")));
    EXPECT_TRUE(waitFor([&] {
        return text("endButton").size() > 0 && !item("endButton")->isEnabled();
    })) << "End is disabled while the report is written";
    world.repository->release(SessionRepository::report);
    ASSERT_TRUE(waitFor([&] { return item("retryButton") != nullptr; }));
    EXPECT_TRUE(item("endButton")->isEnabled());
    screens.quick().saveScreenshot(QStringLiteral("practice_session_failed"));
    // The failure must be cleared before the retry, or the second attempt would fail in the same
    // way.
    world.repository->reportFailure.reset();
    ASSERT_TRUE(screens.quick().click(item("retryButton")));
    EXPECT_TRUE(waitFor([&] { return item("backButton") != nullptr; }));
}

TEST_F(PracticeSessionScreen, NarrowWindowWrapsTheVoiceBar) {
    // Set before the page opens, so that the first question is already being read aloud when the
    // status is checked.
    world.settings->muted = false;
    open({600, 760});
    item("questionText");
    EXPECT_EQ(text("voiceStatus"), "Reading the question...");
    // The tooltip names what a click will do, not the current state, so it changes once the voice
    // is muted.
    EXPECT_EQ(item("muteButton")->property("toolTip").toString(), "Stop reading questions aloud");
    screens.quick().saveScreenshot(QStringLiteral("practice_session_narrow"));
    ASSERT_TRUE(screens.quick().click(item("muteButton")));
    EXPECT_TRUE(waitFor([&] {
        return item("muteButton")->property("toolTip").toString() == "Read questions aloud";
    }));
    EXPECT_FALSE(world.voice->isSpeaking());
}

// Every practice page leaves, popped or with the whole practice stack, and
// its bindings never read the closed visit's holder while it fades out.
TEST_F(PracticeSessionScreen, LeavingPracticePagesLogsNoWarning) {
    // One navigation, with the pages that must be destroyed by it. An empty list means the new
    // page opens on top and the one below stays alive.
    struct Step {
        QString location;
        QStringList leaving;
    };
    // The order matters, as each step starts from the page the step before it reached. Going from
    // /practice/history/3 back to /practice closes two pages at once, the day and the history
    // beneath it.
    const Step steps[] = {
        {"/practice", {"PracticeSessionPage"}},
        {"/practice/topics", {}},
        {"/practice/history", {"TopicsPage"}},
        {"/practice/history/3", {}},
        {"/practice", {"PracticeDayPage", "PracticeHistoryPage"}},
        {"/history", {"PracticeHomePage"}},
        {"/practice", {"HistoryPage"}},
        {"/mode", {"PracticeHomePage"}},
    };
    open();
    item("questionText");
    testing::LoggedWarnings warnings;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.location.toStdString());
        // A QPointer turns null when its object is deleted, so it can tell a destroyed page from
        // one that is merely hidden. The pages are looked up before the navigation, while they
        // still exist.
        QList<QPointer<QQuickItem>> leaving;
        for (const QString& page : step.leaving) {
            leaving << QPointer(screens.quick().find(page));
            ASSERT_TRUE(leaving.back()) << page.toStdString() << " is shown before";
        }
        screens.router().go(step.location);
        ASSERT_TRUE(screens.waitForPath(step.location));
        // Waits until every pointer is null, so warnings logged during the fade-out are collected
        // too. With an empty list it holds at once.
        EXPECT_TRUE(waitFor([&] {
            return std::none_of(leaving.begin(), leaving.end(), [](auto& page) { return page; });
        })) << "the pages left are gone once they faded out";
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace tandiq
