/*
 * Drives the history pages through the app's shell and router as a user would, with clicks and
 * keys, over the fixture's database. Each test seeds sessions first, then opens a location with
 * openAt, which starts the harness, signs in and navigates. Pages load and lay out asynchronously,
 * so tests wait for an item or a condition before reading or pressing anything. Coaching reports
 * are set directly on the harness, and LLM replies are scripted through the fixture.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QTest>

#include "history_world.h"
#include "ui_support/logged_warnings.h"
#include "ui_support/screens_harness.h"

namespace tandiq::test {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// The history pages inside the real shell and router, over a real database.
class HistoryScreen : public HistoryWorld {
protected:
    // The base runs first because the repository handed to the screens comes from it.
    void SetUp() override {
        HistoryWorld::SetUp();
        screens.history = repository;
    }

    // The order matters: signing in leads to the mode page, and only after that page has been
    // reached is live mode chosen and the location opened. An ASSERT here leaves only this helper
    // and not the calling test, so tests go on to check for an item of the page they expect.
    void openAt(const QString& location, QSize size = {1280, 800}) {
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        screens.mode().setMode(AppMode::live);
        screens.router().go(location);
        // Waits for the router's own path and not for the requested location, so a redirect would
        // pass here as well.
        ASSERT_TRUE(screens.waitForPath(screens.router().path()));
    }

    // A finished interview with questions, answers, notes and a transcript.
    qint64 addInterview() {
        // From 2:05 to 2:47 PM gives the "42 min" that the list test expects.
        const qint64 session = addSession(at(7, 14, 5), at(7, 14, 47), 7.5);
        addQuestion(session, "Why do you want to work with distributed systems?",
                    "Because **consistency** trade-offs are where the interesting work is.",
                    at(7, 14, 10));
        // The answer is blank but not empty, to check that such a suggestion is left out.
        addQuestion(session, "Tell me about a time you disagreed with a teammate.", "  ",
                    at(7, 14, 20));
        addLine(session, "Why do you want to work with distributed systems?", at(7, 14, 9),
                "interviewer");
        addLine(session, "I enjoy the trade-offs between consistency and availability.",
                at(7, 14, 11), "you");
        // The bold markers let a test see whether the notes are shown as formatted text.
        setNotes(session, QStringLiteral("The candidate explained **trade-offs** clearly."));
        return session;
    }

    // Waits for the item to appear and can give null, so callers check the result before using it.
    QQuickItem* shown(const QString& name) { return screens.waitForShown(name); }
    // Takes what is visible at this moment without waiting. Wait for the expected count before
    // indexing into the result.
    std::vector<QQuickItem*> shownAll(const QString& name) {
        std::vector<QQuickItem*> items;
        for (QQuickItem* item : screens.quick().findAll(name)) {
            if (QuickHarness::isShown(item)) {
                items.push_back(item);
            }
        }
        return items;
    }
    // The item must not be null, as it is dereferenced at once.
    static QString text(QQuickItem* item) { return item->property("text").toString(); }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }

    ScreensHarness screens;
};

TEST_F(HistoryScreen, TheListShowsEachSessionAndOpensIt) {
    addSession(at(3, 9, 0), at(3, 9, 30));
    // No end, no questions and no score: its subtitle has no duration and shows a dash for the
    // average.
    addSession(at(5, 18, 45));
    const qint64 newest = addInterview();
    openAt("/history");
    // The sessions arrive after the page does, so indexing before all three are shown could run
    // past the end.
    ASSERT_TRUE(waitFor([&] { return shownAll("sessionTitle").size() == 3; }));
    EXPECT_EQ(text(shownAll("sessionTitle")[0]), "Fri, Mar 7, 2025 2:05 PM");
    EXPECT_EQ(text(shownAll("sessionSubtitle")[0]), "42 min · 2 questions · average 7.5/10");
    EXPECT_EQ(text(shownAll("sessionSubtitle")[1]), "No questions · average —/10");
    screens.quick().saveScreenshot("history_list");

    ASSERT_TRUE(screens.quick().click(shownAll("sessionTitle")[0]));
    ASSERT_TRUE(screens.waitForPath(QStringLiteral("/history/%1").arg(newest)));
    QQuickItem* title = shown("detailTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text(title), "Fri, Mar 7, 2025 2:05 PM");
    // The stored notes have asterisks around "trade-offs"; the displayed text has none.
    EXPECT_EQ(text(shown("notesText")), "The candidate explained trade-offs clearly.");
    EXPECT_EQ(shownAll("questionEntry").size(), 2u);
    EXPECT_EQ(shownAll("suggestedAnswer").size(), 1u) << "a blank suggestion is not shown";
    EXPECT_TRUE(llm->contexts.empty()) << "stored notes are not written again";
    screens.quick().saveScreenshot("history_detail");

    ASSERT_TRUE(screens.quick().click(shown("backToHistory")));
    ASSERT_TRUE(screens.waitForPath("/history"));
}

TEST_F(HistoryScreen, TheFullTranscriptShowsEachLineInOrder) {
    const qint64 session = addInterview();
    openAt(QStringLiteral("/history/%1").arg(session));
    ASSERT_NE(shown("detailTitle"), nullptr);
    QStringList lines;
    // findAll also returns lines that are not visible, so the check doesn't depend on what is
    // expanded or scrolled into view.
    for (QQuickItem* line : screens.quick().findAll("transcriptLine")) {
        lines << text(line);
    }
    EXPECT_EQ(lines, QStringList({"Why do you want to work with distributed systems?",
                                  "You: I enjoy the trade-offs between consistency and "
                                  "availability."}));
}

TEST_F(HistoryScreen, TheListInTheSmallestWindowScrollsToEachSessionTabReaches) {
    // Nine sessions with a title and a delete button each give the 18 controls that are expected
    // below, more than the small window can show at once.
    for (int day = 1; day < 10; ++day) {
        addSession(at(day, 9, 0), at(day, 9, 30));
    }
    openAt("/history", {440, 420});
    QQuickItem* list = shown("sessionList");
    ASSERT_NE(list, nullptr);
    // The list's own rectangle is the fixed viewport that each focused control has to scroll into.
    const QRectF view = QuickHarness::sceneRect(list);
    QStringList outOfView;
    int inList = 0;
    // The limit ends the walk if focus never leaves the list. Controls before the list are passed
    // over, and the first one after it ends the walk.
    for (int press = 0; press < 40; ++press) {
        screens.quick().pressKey(Qt::Key_Tab);
        QQuickItem* focused = screens.quick().window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (!list->isAncestorOf(focused)) {
            if (inList > 0) {
                break;
            }
            continue;
        }
        ++inList;
        // The half pixel on each side allows for fractional positions after scrolling.
        const auto whole = [&] {
            return view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QuickHarness::sceneRect(focused));
        };
        // Scrolling may follow the focus with a delay, so the position is polled. A miss is noted
        // and the walk goes on, so that one run reports every control out of view.
        if (!waitFor(whole)) {
            outOfView << QStringLiteral("control %1").arg(inList);
        }
    }
    EXPECT_GE(inList, 18) << "Tab reaches each session and its delete button";
    EXPECT_TRUE(outOfView.isEmpty()) << outOfView.join(", ").toStdString();
    screens.quick().saveScreenshot("history_list_last_focused_440x420");
}

TEST_F(HistoryScreen, DeletingAsksFirstAndOnlyTheConfirmationDeletes) {
    addSession(at(3, 9, 0), at(3, 9, 30));
    addInterview();
    openAt("/history");
    ASSERT_TRUE(waitFor([&] { return shownAll("sessionTitle").size() == 2; }));

    // Index 0 is the newest session, the one from addInterview.
    ASSERT_TRUE(screens.quick().click(shownAll("deleteSession")[0]));
    QQuickItem* cancel = shown("cancelDelete");
    ASSERT_NE(cancel, nullptr);
    // With Cancel focused when the dialog opens, a stray Return can't delete anything.
    EXPECT_TRUE(waitFor([&] { return cancel->hasActiveFocus(); })) << "Cancel is the default";
    screens.quick().saveScreenshot("history_delete_dialog");
    screens.quick().pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !QuickHarness::isShown(cancel); }));
    EXPECT_EQ(count("interview_sessions"), 2) << "Escape deletes nothing";

    ASSERT_TRUE(screens.quick().click(shownAll("deleteSession")[0]));
    // The pointer from the first opening is used again, so this relies on the dialog keeping its
    // Cancel button between openings. Focus has to settle before Tab is sent, or the key could go
    // to another item.
    ASSERT_TRUE(waitFor([&] { return cancel->hasActiveFocus(); }));
    screens.quick().pressKey(Qt::Key_Tab);
    // Return is pressed only once the confirm button has the focus, since on Cancel it would not
    // delete.
    ASSERT_TRUE(waitFor([&] { return shown("confirmDelete")->hasActiveFocus(); }));
    screens.quick().pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shownAll("sessionTitle").size() == 1; }));
    // The older session remains, so the delete hit the row whose button was clicked.
    EXPECT_EQ(text(shownAll("sessionTitle")[0]), "Mon, Mar 3, 2025 9:00 AM");
    EXPECT_EQ(count("interview_sessions"), 1);

    // The second delete uses the mouse, so both ways of confirming are covered, and it empties the
    // list.
    ASSERT_TRUE(screens.quick().click(shownAll("deleteSession")[0]));
    ASSERT_NE(shown("confirmDelete"), nullptr);
    ASSERT_TRUE(screens.quick().click(shown("confirmDelete")));
    QQuickItem* empty = shown("historyEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(text(empty),
              "No sessions yet. Start listening on the Live page; each run is saved here.");
}

// In the smallest window the delete dialog lies within the window, with the
// focused Cancel and Delete session in view; the visit and the dialog lay
// out without a binding loop.
TEST_F(HistoryScreen, TheDeleteDialogFitsTheSmallestWindowWithoutABindingLoop) {
    // Created before the page opens, so that warnings from its first layout are collected too.
    testing::LoggedWarnings warnings;
    addSession(at(3, 9, 0), at(3, 9, 30));
    const QSize smallest{440, 420};
    openAt("/history", smallest);
    ASSERT_TRUE(waitFor([&] { return shownAll("deleteSession").size() == 1; }));
    // Opens the dialog by keyboard: the delete button is given focus as if by Tab and then pressed
    // with Space.
    shownAll("deleteSession")[0]->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    QQuickItem* cancel = shown("cancelDelete");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(waitFor([&] { return cancel->hasActiveFocus(); }));
    for (const char* button : {"cancelDelete", "confirmDelete"}) {
        // The button is looked up again on each poll, and inSight is asked for each one because a
        // dialog that fits could still have a button scrolled away.
        EXPECT_TRUE(waitFor([&] { return screens.quick().inSight(shown(button)); })) << button;
    }
    // The popup around the button is measured, so the frame has to fit the window and not just its
    // buttons.
    const QQuickItem* box = QuickHarness::popupOf(cancel);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(QRectF(QPointF(0, 0), smallest).contains(QuickHarness::sceneRect(box)));
    screens.quick().saveScreenshot("history_delete_dialog_440x420");
    screens.quick().pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !QuickHarness::isShown(cancel); }));
    // Read after the dialog has closed, so opening and closing are both covered. Other warnings
    // are ignored here.
    const QStringList loops = warnings.messages().filter(QStringLiteral("Binding loop"));
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}

TEST_F(HistoryScreen, NotesAreWrittenOnArrivalAndAFailureKeepsTheRewriteButton) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 30));
    addLine(session, "Why Go?", at(7, 14, 9), "interviewer");
    addLine(session, "Because it is simple.", at(7, 14, 11), "you");
    // Set before the page opens, because arriving at a session with a transcript and no notes
    // starts the summary at once.
    llm->hold();
    openAt(QStringLiteral("/history/%1").arg(session));
    ASSERT_NE(shown("writingNotes"), nullptr);
    EXPECT_FALSE(QuickHarness::isShown(screens.quick().find("rewriteNotes")))
        << "no second summary while one runs";
    screens.quick().saveScreenshot("history_detail_writing_notes");
    // The spinner can show before the reply stream is being read; an error added too early might
    // reach nobody.
    ASSERT_TRUE(waitFor([&] { return llm->held.hasListener(); }));
    llm->held.addError(LlmException(429, "busy"));
    llm->held.close();

    QQuickItem* error = shown("notesError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(text(error), "AI rate limit reached. Try again in a minute.");
    // The session has a transcript but no questions, and a failed summary doesn't hide the rest of
    // the page.
    EXPECT_EQ(text(shown("noQuestions")), "No questions were detected in this session.");

    // Replaces the held stream with a ready reply before the button is pressed.
    llm->reply({"Fresh ", "notes."});
    QQuickItem* rewrite = shown("rewriteNotes");
    ASSERT_NE(rewrite, nullptr);
    rewrite->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Space);
    // The item is looked up on each poll, as the notes appear only once the new reply has been
    // stored.
    ASSERT_TRUE(waitFor([&] { return QuickHarness::isShown(screens.quick().find("notesText")); }));
    EXPECT_EQ(text(screens.quick().find("notesText")), "Fresh notes.");
    // A successful rewrite also clears the earlier error.
    EXPECT_FALSE(QuickHarness::isShown(screens.quick().find("notesError")));
}

// The two questions are those of addInterview. The first has a spoken answer with a score of 8;
// the second has an empty answer and no coaching, for the case where nothing was heard.
SessionCoaching finishedCoaching() {
    SessionCoaching coaching;
    coaching.status = CoachStatus::done;
    coaching.score = 7.5;
    coaching.fixes = {"Open with the outcome, then the steps that led to it.",
                      "Name the trade-off you chose and why."};
    coaching.reviews = {
        AnswerReview{"Why do you want to work with distributed systems?",
                     "I enjoy the trade-offs between consistency and availability.",
                     AnswerCoaching{8,
                                    {"Clear motivation", "Concrete vocabulary"},
                                    {"A project you shipped"},
                                    {},
                                    {"Mention the replication bug you fixed last year."}}},
        AnswerReview{"Tell me about a time you disagreed with a teammate.", "", std::nullopt},
    };
    return coaching;
}

TEST_F(HistoryScreen, AFinishedReportShowsTheScoreFixesAndEachReviewedAnswer) {
    const qint64 session = addInterview();
    // The report is in place before the page opens, so the first layout already has it.
    screens.coaching->set(session, SessionReport{finishedCoaching(), {}, {}});
    openAt(QStringLiteral("/history/%1").arg(session));
    QQuickItem* score = shown("reportScore");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(text(score), "Session score 7.5/10");
    EXPECT_EQ(score->property("color").value<QColor>(), QColor(0xFF, 0xB5, 0x47))
        << "from 7.0 on the score is in the accent colour";
    EXPECT_NE(shown("reportFixes"), nullptr);
    EXPECT_FALSE(QuickHarness::isShown(screens.quick().find("retryCoaching")));
    ASSERT_EQ(shownAll("questionEntry").size(), 2u);
    const std::vector<QQuickItem*> spoken = shownAll("spokenAnswer");
    // Both questions get a spoken answer entry; the empty one reads as "No answer heard" instead
    // of being left out.
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(text(spoken[1]), "No answer heard");
    ASSERT_EQ(shownAll("feedbackScore").size(), 1u) << "only the reviewed answer has a card";
    EXPECT_EQ(text(shownAll("feedbackScore")[0]), "8/10");
    EXPECT_EQ(shownAll("strongerAnswer").size(), 1u);
    screens.quick().saveScreenshot("history_detail_report_done");
}

TEST_F(HistoryScreen, TheDetailInTheSmallestWindowScrollsToRewriteWhenTabReachesIt) {
    const qint64 session = addInterview();
    screens.coaching->set(session, SessionReport{finishedCoaching(), {}, {}});
    openAt(QStringLiteral("/history/%1").arg(session), {440, 420});
    QQuickItem* rewrite = shown("rewriteNotes");
    ASSERT_NE(rewrite, nullptr);
    // Stops as soon as Rewrite has the focus; the limit of 20 keeps a page where Tab never reaches
    // it from looping forever.
    for (int press = 0; press < 20 && !rewrite->hasActiveFocus(); ++press) {
        screens.quick().pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(rewrite->hasActiveFocus());
    QQuickItem* scroll = shown("detailScroll");
    const QRectF view = QuickHarness::sceneRect(scroll);
    // The whole button has to lie inside the scroll area. Having the focus is not enough, since a
    // control can hold it while out of view.
    EXPECT_TRUE(waitFor([&] { return view.contains(QuickHarness::sceneRect(rewrite)); }))
        << "Rewrite at " << rewrite->mapToScene(QPointF(0, 0)).y();
    screens.quick().saveScreenshot("history_detail_rewrite_focused_440x420");
}

TEST_F(HistoryScreen, ARunningReportFollowsTheQueueAndAFailedOneOffersRetry) {
    const qint64 session = addInterview();
    // The reviews are kept while the status is set back to coaching, so their absence on the page
    // below comes from the status and not from missing data.
    SessionCoaching coaching = finishedCoaching();
    coaching.status = CoachStatus::coaching;
    coaching.score = std::nullopt;
    // Stage 1 of 2 for this session is what makes the report count as running and show its
    // spinner.
    screens.coaching->set(session, SessionReport{coaching, CoachingStage{session, 1, 2}, {}});
    openAt(QStringLiteral("/history/%1").arg(session));
    QQuickItem* message = shown("reportMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(text(message), "Reviewing your answers (1 of 2)…");
    EXPECT_NE(shown("reportSpinner"), nullptr);
    EXPECT_TRUE(shownAll("feedbackScore").empty()) << "reviews show once coaching is done";
    screens.quick().saveScreenshot("history_detail_report_running");

    coaching.status = CoachStatus::failed;
    // The report changes while the page is open. The message item found earlier is read again, so
    // the page has to update in place without being reopened.
    screens.coaching->set(session, SessionReport{coaching, {}, QString("AI error: overloaded")});
    ASSERT_TRUE(
        waitFor([&] { return text(message) == "The review stopped: AI error: overloaded"; }));
    EXPECT_EQ(message->property("color").value<QColor>(), QColor(0xFF, 0x7A, 0x7A));
    QQuickItem* retry = shown("retryCoaching");
    ASSERT_NE(retry, nullptr);
    screens.quick().saveScreenshot("history_detail_report_failed");
    retry->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Return);
    // The harness records each retry with its session id; exactly one is expected from a single
    // key press.
    ASSERT_TRUE(waitFor([&] { return screens.coaching->retries.size() == 1u; }));
    EXPECT_EQ(screens.coaching->retries[0], session);
}

TEST_F(HistoryScreen, AMissingSessionSaysSo) {
    // An id that is not a number ends in the same message as one that has no session.
    openAt("/history/abc");
    QQuickItem* error = shown("detailError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(text(error), "That session no longer exists.");
}

}  // namespace
}  // namespace tandiq::test
