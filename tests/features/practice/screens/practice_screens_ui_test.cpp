/*
 * Drives the practice pages as a user would, in a Qt Quick window over the fixture's repository:
 * clicks, typing and keys go in, and shown texts, focus, positions and requested paths come out. A
 * test prepares its data first, then calls show(), which opens a page scope, loads the page and
 * waits for the spinner to go. Items are found by their object names. Since the page updates
 * through the event loop, an action is followed by waitFor() where its effect is not immediate.
 * Requested paths are recorded by a spy and not followed.
 */
#include <QtQml/qqmlextensionplugin.h>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include "core/di/service_locator.h"
#include "core/navigation/page_scope.h"
#include "features/practice/presentation/practice_pages.h"
#include "practice_screens_fixture.h"
#include "qstring_printer.h"
#include "ui_support/quick_harness.h"

// The plugins are linked statically, and without these lines nothing would refer to them and their
// QML modules could not be loaded.
Q_IMPORT_QML_PLUGIN(Tandiq_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_PracticePlugin)

namespace tandiq::test {
namespace {

using testing::QuickHarness;

// One practice screen in a window with the backdrop and the snack bars, its
// page scope made as the router makes it.
class PracticeScreenUi : public PracticeScreensTest {
protected:
    // The practice pages, each visit with a holder of the fixture's.
    PracticeScreenUi() {
        // The factories capture this, so services must not be used past the fixture; as a member
        // it goes with it. A factory runs when a holder is asked for, not here, so a test can
        // still change the data first.
        services.registerFactory<PracticeHomeCubit>(
            [this](ServiceLocator&) { return homeHolder(); });
        services.registerFactory<TopicsCubit>([this](ServiceLocator&) { return topicsHolder(); });
        services.registerFactory<PracticeHistoryCubit>(
            [this](ServiceLocator&) { return historyHolder(); });
        services.registerFactory<PracticeDayCubit>([this](ServiceLocator&) { return dayHolder(); });
    }

    // Opens a page as a visit and returns once no loading spinner is shown, so tests can read
    // texts right after it. A failed ASSERT in here leaves only this method, not the calling test.
    void show(const QString& page, PageMatch match, QSize size = {1280, 800}) {
        registerPracticePages(registry, services);
        match.page = page;
        scope = std::make_unique<PageScope>(match, registry.find(page));
        // The spy takes the router's place: requested paths are kept for lastGo() and nothing
        // navigates.
        goes = std::make_unique<QSignalSpy>(scope.get(), &PageScope::goRequested);
        // Both context properties must be set before the load, as the Loader reads them the moment
        // it is completed.
        quick.engine().rootContext()->setContextProperty("testScope", scope.get());
        quick.engine().rootContext()->setContextProperty("pageUrl", scope->component());
        ASSERT_NE(quick.load(R"(
import QtQuick
import Tandiq.Ui
import Tandiq.Style
Rectangle {
    color: AppTheme.backdrop
    Loader {
        objectName: "pageLoader"
        anchors.fill: parent
        Component.onCompleted: setSource(pageUrl, { scope: testScope })
    }
    SnackBarHost { objectName: "snackHost" }
})",
                             size),
                  nullptr)
            << quick.lastErrors().toStdString();
        ASSERT_TRUE(QuickHarness::waitFor([&] {
            // A page without a spinner item counts as loaded, and the null check keeps isShown()
            // from being asked about it.
            QQuickItem* spinner = item("loadingSpinner");
            return spinner == nullptr || !QuickHarness::isShown(spinner);
        }));
    }

    // The root item gets the size too, since the page fills the root and is laid out from it.
    void resize(QSize size) {
        quick.resize(size);
        quick.root()->setSize(size);
    }
    QQuickItem* item(const QString& name) { return quick.find(name); }
    bool shown(const QString& name) { return QuickHarness::isShown(item(name)); }
    QString text(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none: %1>").arg(name);
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    // The first argument of the latest request is the path; empty means that none was made since
    // show().
    QString lastGo() const { return goes->isEmpty() ? QString() : goes->last().at(0).toString(); }

    // Members are destroyed from the last to the first, so the spy goes before the scope it
    // watches, and the scope before the registry and services.
    ServiceLocator services;
    PageRegistry registry;
    std::unique_ptr<PageScope> scope;
    std::unique_ptr<QSignalSpy> goes;
    // Last, so the window goes before the scope its page reads.
    QuickHarness quick;
};

PageMatch plain() {
    return PageMatch{};
}

// Path parameters are text, as in a route, so the id is written as a decimal number; -1 serves as
// the id of a day that is not there.
PageMatch withId(qint64 id) {
    PageMatch match;
    match.pathParameters.insert(QStringLiteral("id"), QString::number(id));
    return match;
}

TEST_F(PracticeScreenUi, HomeShowsProgressKeySkillsAndStartsTheChosenLength) {
    // A third skill beside the fixture's two gives the count of 3 in the header, and only this one
    // is marked key.
    profiles->profile.skills.push_back(technicalSkill(QStringLiteral("Kubernetes")));
    markKeySkills(R"(["Kubernetes"])");
    setLevel(QStringLiteral("Kubernetes"), 3, now());
    addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins"));
    addWeakPoint(QStringLiteral("Go"), QStringLiteral("channels"));
    addQuestion(newSession(), QStringLiteral("SQL"), QStringLiteral("q"), now(), 7);
    show(QStringLiteral("PracticeHomePage"), plain());

    EXPECT_EQ(text("pageTitle"), "Today's practice");
    EXPECT_EQ(text("streakText"), "1-day streak");
    EXPECT_EQ(text("weakPointsText"), "2 weak points to revisit");
    EXPECT_EQ(text("skillsHeaderText"), "Technical skills (3) · 1 key");
    EXPECT_TRUE(shown("skillChip:Kubernetes"));
    EXPECT_EQ(text("skillChip:Kubernetes"), "Kubernetes  L3");
    EXPECT_FALSE(shown("skillChip:SQL")) << "closed: key skills only";
    EXPECT_FALSE(shown("keySkillField"));
    // Only the start and the end of the line are fixed; one question scored 7 gives the average
    // 7.0.
    EXPECT_TRUE(text("lastSession").startsWith("Last session: "))
        << text("lastSession").toStdString();
    EXPECT_TRUE(text("lastSession").endsWith(", average 7.0/10"));
    quick.saveScreenshot(QStringLiteral("practice_home_1280x800"));

    // Opened from the keyboard: every skill, the hint and the add field.
    item("skillsHeader")->forceActiveFocus();
    quick.pressKey(Qt::Key_Space);
    // Shown, and laid out beside the key skill before it is pressed.
    ASSERT_TRUE(waitFor([&] {
        return shown("skillChip:SQL") &&
               item("skillChip:SQL")->x() != item("skillChip:Kubernetes")->x();
    }));
    ASSERT_TRUE(quick.click("skillChip:SQL"));
    ASSERT_TRUE(
        waitFor([&] { return text("skillsHeaderText") == "Technical skills (3) · 2 key"; }));
    EXPECT_EQ(item("skillChip:SQL")->property("isKey"), true);
    ASSERT_TRUE(quick.click("keySkillField"));
    quick.typeText(QStringLiteral("Rust"));
    quick.pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("skillChip:Rust"); }));
    EXPECT_EQ(text("keySkillField"), QString()) << "emptied once added";
    resize({600, 900});
    quick.saveScreenshot(QStringLiteral("practice_home_open_600x900"));

    // Segments count from 0 over the lengths 15, 30, 45 and 60, so segment 2 is 45 minutes, the
    // value expected in the path.
    ASSERT_TRUE(quick.click("segment2"));
    ASSERT_TRUE(waitFor([&] { return item("sessionLength")->property("currentIndex") == 2; }));
    ASSERT_TRUE(quick.click("startSession"));
    ASSERT_TRUE(waitFor([&] { return !lastGo().isEmpty(); }));
    // There are two sessions by now, the one prepared above and the one just started; the newer is
    // expected at the front.
    const qint64 id = runTask(repository->listSessions()).value().front().id;
    EXPECT_EQ(lastGo(), QStringLiteral("/practice/session/%1?minutes=45").arg(id));
}

// Closed, the section shows the key skills, and pressing one of them
// changes nothing; opened, pressing a chip stars or un-stars it.
TEST_F(PracticeScreenUi, ChipsOfTheClosedSkillsSectionDoNothing) {
    markKeySkills(R"(["SQL"])");
    show(QStringLiteral("PracticeHomePage"), plain());
    ASSERT_EQ(text("skillsHeaderText"), "Technical skills (2) · 1 key");
    ASSERT_TRUE(shown("skillChip:SQL"));
    ASSERT_FALSE(shown("skillChip:Go"));
    // The press has no effect to wait for, so it is checked at the end: had it unstarred SQL, the
    // header would then read 1 key, not 2.
    ASSERT_TRUE(quick.click("skillChip:SQL"));

    ASSERT_TRUE(quick.click("skillsHeader"));
    ASSERT_TRUE(waitFor([&] {
        // Different x positions mean that the chips have been laid out side by side; a press
        // before that could hit the wrong one.
        return shown("skillChip:Go") && item("skillChip:Go")->x() != item("skillChip:SQL")->x();
    }));
    ASSERT_TRUE(quick.click("skillChip:Go"));
    ASSERT_TRUE(waitFor([&] { return item("skillChip:Go")->property("isKey").toBool(); }));
    EXPECT_TRUE(item("skillChip:SQL")->property("isKey").toBool());
    EXPECT_EQ(text("skillsHeaderText"), "Technical skills (2) · 2 key");
    quick.saveScreenshot(QStringLiteral("practice_home_open_1280x800"));
    resize({440, 420});
    quick.saveScreenshot(QStringLiteral("practice_home_open_440x420"));
}

TEST_F(PracticeScreenUi, HomeWithoutSkillsPointsToTheProfile) {
    profiles->profile.skills.clear();
    show(QStringLiteral("PracticeHomePage"), plain());
    EXPECT_TRUE(shown("noSkills"));
    EXPECT_FALSE(shown("skillsSection"));
    EXPECT_FALSE(shown("startSession"));
    EXPECT_FALSE(shown("lastSession"));
    ASSERT_TRUE(quick.click("goToProfile"));
    EXPECT_EQ(lastGo(), "/profile");
}

TEST_F(PracticeScreenUi, HomeInTheSmallestWindowScrollsToStartWhenTabReachesIt) {
    profiles->profile.skills.push_back(technicalSkill(QStringLiteral("Kubernetes")));
    markKeySkills(R"(["Kubernetes"])");
    addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins"));
    addQuestion(newSession(), QStringLiteral("SQL"), QStringLiteral("q"), now(), 7);
    const QSize smallest{440, 420};
    show(QStringLiteral("PracticeHomePage"), plain(), smallest);
    QQuickItem* start = item("startSession");
    ASSERT_TRUE(shown("startSession"));
    // Twenty presses are a limit, so a focus chain that misses the button ends in a failed check
    // and not in an endless loop.
    for (int press = 0; press < 20 && !start->hasActiveFocus(); ++press) {
        quick.pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(start->hasActiveFocus());
    const QRectF window(QPointF(0, 0), smallest);
    // The whole button must lie within the 440 by 420 window, in scene coordinates; the check
    // waits because scrolling can take a while.
    EXPECT_TRUE(waitFor([&] { return window.contains(QuickHarness::sceneRect(start)); }))
        << "Start at " << start->mapToScene(QPointF(0, 0)).y();
    quick.saveScreenshot(QStringLiteral("practice_home_start_focused_440x420"));
}

TEST_F(PracticeScreenUi, TopicsChooseRemoveWithUndoAndStart) {
    // Caching: weak once in practice, then strong twice; Joins: added by hand.
    std::vector<TopicAttempt> attempts;
    for (int score : {4, 9, 8}) {
        attempts.push_back(TopicAttempt{.at = now(),
                                        .category = QStringLiteral("Backend"),
                                        .missed = {},
                                        .name = QStringLiteral("Caching"),
                                        .reason = QStringLiteral("Missed cache eviction."),
                                        .score = score,
                                        .sessionId = 0,
                                        .source = QStringLiteral("practice")});
    }
    for (const TopicAttempt& attempt : attempts) {
        // One call per attempt, in the order 4, 9, 8: the clock stands still between them, so the
        // order of recording makes 8 the latest score.
        runTask(TopicStore(*db, clock).record({attempt}));
    }
    // A minute later, Joins is the newer topic, which puts its tile first in the scores read
    // below.
    clock->advance(std::chrono::minutes(1));
    addTopic(QStringLiteral("Joins"));
    show(QStringLiteral("TopicsPage"), plain(), {1280, 1000});

    EXPECT_EQ(text("pageTitle"), "Topics to improve");
    EXPECT_EQ(text("selectionHint"), "Select one or more topics to start.");
    EXPECT_FALSE(item("startTopics")->isEnabled());
    QStringList scores;
    for (QQuickItem* score : quick.findAll(QStringLiteral("topicScore"))) {
        scores << score->property("text").toString();
    }
    EXPECT_EQ(scores, QStringList({"Not practised yet", "Latest 8/10 · 3 attempts"}));
    int looksLearned = 0;
    // Tiles can hold the line without showing it, so the shown ones are counted, not the found
    // ones.
    for (QQuickItem* line : quick.findAll(QStringLiteral("looksLearned"))) {
        looksLearned += QuickHarness::isShown(line) ? 1 : 0;
    }
    EXPECT_EQ(looksLearned, 1) << "Caching only";
    ASSERT_TRUE(quick.click("topicTile:Joins"));
    ASSERT_TRUE(waitFor([&] { return text("selectionHint") == "1 topic selected"; }));
    EXPECT_TRUE(item("startTopics")->isEnabled());
    quick.saveScreenshot(QStringLiteral("practice_topics_1280x1000"));

    QQuickItem* removeJoins = nullptr;
    // Each tile has a remove button of the same name, so the right one is found by the tile two
    // parents up. A change to the nesting in the tile breaks this lookup.
    for (QQuickItem* remove : quick.findAll(QStringLiteral("removeTopic"))) {
        if (remove->parentItem()->parentItem()->objectName() == "topicTile:Joins") {
            removeJoins = remove;
        }
    }
    ASSERT_NE(removeJoins, nullptr);
    ASSERT_TRUE(quick.click(removeJoins));
    ASSERT_TRUE(waitFor([&] { return item("topicTile:Joins") == nullptr; }));
    // Removing a chosen topic also takes it out of the selection, so the hint is back to its first
    // text.
    EXPECT_EQ(text("selectionHint"), "Select one or more topics to start.");
    ASSERT_TRUE(waitFor([&] { return shown("snackBarAction"); }));
    ASSERT_TRUE(quick.click("snackBarAction"));
    ASSERT_TRUE(waitFor([&] { return item("topicTile:Joins") != nullptr; }));

    ASSERT_TRUE(quick.click("topicField"));
    quick.typeText(QStringLiteral("System design"));
    ASSERT_TRUE(quick.click("addTopic"));
    ASSERT_TRUE(waitFor([&] { return item("topicTile:System design") != nullptr; }));
    EXPECT_EQ(text("topicField"), QString());
}

// Undo brings a removed topic back and leaves what is being typed in the add
// row; only the row's own add empties it.
TEST_F(PracticeScreenUi, UndoingARemovalKeepsTheTextOfTheAddRow) {
    addTopic(QStringLiteral("Joins"));
    show(QStringLiteral("TopicsPage"), plain());
    ASSERT_TRUE(quick.click("topicField"));
    quick.typeText(QStringLiteral("System design"));
    ASSERT_TRUE(quick.click("removeTopic"));
    ASSERT_TRUE(waitFor([&] { return shown("snackBarAction"); }));
    ASSERT_TRUE(quick.click("snackBarAction"));
    ASSERT_TRUE(waitFor([&] { return item("topicTile:Joins") != nullptr; }));
    ASSERT_EQ(text("topicField"), "System design");
    quick.saveScreenshot(QStringLiteral("practice_topics_undone_1280x800"));

    // The undo press may have moved the focus, so the field is clicked again; Return then submits
    // the text that was kept.
    ASSERT_TRUE(quick.click("topicField"));
    quick.pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return item("topicTile:System design") != nullptr; }));
    EXPECT_EQ(text("topicField"), QString());
    resize({440, 420});
    quick.saveScreenshot(QStringLiteral("practice_topics_added_440x420"));
}

TEST_F(PracticeScreenUi, AFailingHomeShowsItsMessageInASnackBarAndTheNoSkillsCard) {
    // With no readable profile there are no skills, so the page falls back to the same card as for
    // an empty profile, besides the message.
    profiles->readFailure = StorageFailure(QStringLiteral("Profile unreadable."));
    show(QStringLiteral("PracticeHomePage"), plain());
    ASSERT_TRUE(waitFor([&] { return item("snackHost")->property("showing").toBool(); }));
    EXPECT_EQ(item("snackHost")->property("text"), "Profile unreadable.");
    EXPECT_TRUE(shown("noSkills"));
}

TEST_F(PracticeScreenUi, TopicsAreChosenFromTheKeyboard) {
    addTopic(QStringLiteral("Joins"));
    show(QStringLiteral("TopicsPage"), plain());
    ASSERT_TRUE(quick.click("topicField"));
    // The Tab order under test is field, add button, the tile's check box, then its remove button;
    // with one topic each name is found once.
    quick.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(item("addTopic")->hasActiveFocus());
    quick.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(item("topicCheck")->hasActiveFocus());
    quick.pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return text("selectionHint") == "1 topic selected"; }));
    quick.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(item("removeTopic")->hasActiveFocus());
}

TEST_F(PracticeScreenUi, TopicsWithoutTopicsOfferPractice) {
    show(QStringLiteral("TopicsPage"), plain());
    EXPECT_TRUE(shown("noTopics"));
    EXPECT_FALSE(shown("startTopics"));
    ASSERT_TRUE(quick.click("practiseNow"));
    EXPECT_EQ(lastGo(), "/practice");
}

TEST_F(PracticeScreenUi, HistoryInTheSmallestWindowScrollsToEachDayTabReaches) {
    // Sessions 26 hours apart fall on different dates even across a clock change, so each gets a
    // day of its own.
    for (int day = 0; day < 8; ++day) {
        newSession();
        clock->advance(std::chrono::hours(26));
    }
    show(QStringLiteral("PracticeHistoryPage"), plain(), {440, 420});
    QQuickItem* list = item("historyList");
    // Ids count from 1 in a new database, so historyRow:8 is the session made last.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("historyRow:8")); }));
    const QRectF view = QuickHarness::sceneRect(list);
    QStringList outOfView;
    int rows = 0;
    for (int press = 0; press < 8; ++press) {
        quick.pressKey(Qt::Key_Tab);
        QQuickItem* focused = quick.window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(list->isAncestorOf(focused));
        ++rows;
        // Half a pixel of slack on each side keeps rounding of positions from failing a row that
        // is fully in view.
        const auto whole = [&] {
            return view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QuickHarness::sceneRect(focused));
        };
        if (!waitFor(whole)) {
            outOfView << focused->objectName();
        }
    }
    EXPECT_TRUE(outOfView.isEmpty()) << outOfView.join(", ").toStdString();
    QQuickItem* last = quick.window()->activeFocusItem();
    // A row level with the view's bottom edge would pass as whole too, so the gap needs its own
    // check: more than one pixel.
    EXPECT_LT(QuickHarness::sceneRect(last).bottom(), view.bottom() - 1)
        << "the last day keeps a gap to the list's bottom edge";
    quick.saveScreenshot(QStringLiteral("practice_history_last_focused_440x420"));
}

TEST_F(PracticeScreenUi, HistoryListsSessionsAndOpensADay) {
    const qint64 finished = newSession();
    addQuestion(finished, QStringLiteral("SQL"), QStringLiteral("q"), now(), 8);
    // The reply has to be queued first, because finishing the session asks the language model for
    // its report.
    llm->reply(QStringLiteral(R"({"summary": "Fine."})"));
    runTask(repository->finishSession(finished));
    clock->advance(std::chrono::hours(26));
    const qint64 open = newSession();
    show(QStringLiteral("PracticeHistoryPage"), plain());

    const QString openRow = QStringLiteral("historyRow:%1").arg(open);
    ASSERT_TRUE(waitFor([&] { return item(openRow) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("historyRow:%1").arg(finished)));
    QStringList subtitles;
    for (QQuickItem* subtitle : quick.findAll(QStringLiteral("historySubtitle"))) {
        subtitles << subtitle->property("text").toString();
    }
    // Without a scored answer there is no average, and the dash stands in its place; the finished
    // session's single 8 gives 8.0.
    EXPECT_TRUE(subtitles.contains("10 min · 0 answered · average \u2014/10"))
        << subtitles.join("|").toStdString();
    EXPECT_TRUE(subtitles.contains("10 min · 1 answered · average 8.0/10"));
    EXPECT_EQ(quick.findAll(QStringLiteral("notFinished")).size(), 2);
    quick.saveScreenshot(QStringLiteral("practice_history_1280x800"));

    ASSERT_TRUE(quick.click(item(openRow)));
    EXPECT_EQ(lastGo(), QStringLiteral("/practice/history/%1").arg(open));

    // From the keyboard: the rows take the focus in turn and Space opens one.
    const QString finishedRow = QStringLiteral("historyRow:%1").arg(finished);
    item(openRow)->forceActiveFocus();
    quick.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(item(finishedRow)->hasActiveFocus());
    quick.pressKey(Qt::Key_Space);
    // lastGo() reads the latest request, so the path from the click above does not get in the way.
    EXPECT_EQ(lastGo(), QStringLiteral("/practice/history/%1").arg(finished));
}

TEST_F(PracticeScreenUi, ADayShowsItsReportAndQuestions) {
    const qint64 session = newSession();
    // Three cases in the order they are listed: answered with score 8, skipped, and not answered.
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("How do joins work?"), now(), 8);
    addQuestion(session, QStringLiteral("Go"), QStringLiteral("What is a channel?"), now(),
                std::nullopt, 1, true);
    addQuestion(session, QStringLiteral("Go"), QStringLiteral("What is a goroutine?"), now());
    llm->reply(QStringLiteral(
        R"({"summary": "Solid work on SQL.", "perSkill": [{"skill": "SQL", "avg": 8, "note": "clear"}],)"
        R"( "weakPoints": ["channels"], "prepareTomorrow": ["Go concurrency"]})"));
    runTask(repository->finishSession(session));
    show(QStringLiteral("PracticeDayPage"), withId(session), {1280, 1100});

    EXPECT_TRUE(shown("reportView"));
    EXPECT_FALSE(shown("generateReport"));
    EXPECT_EQ(text("reportSummary"), "Solid work on SQL.");
    QStringList answers;
    for (QQuickItem* answer : quick.findAll(QStringLiteral("questionAnswer"))) {
        answers << answer->property("text").toString();
    }
    EXPECT_EQ(answers, QStringList({"an answer", "Skipped", "No answer"}));
    int feedbackCards = 0;
    for (QQuickItem* score : quick.findAll(QStringLiteral("feedbackScore"))) {
        feedbackCards += QuickHarness::isShown(score) ? 1 : 0;
    }
    EXPECT_EQ(feedbackCards, 1) << "only the scored question has feedback";
    EXPECT_EQ(text("feedbackScore"), "8/10");
    quick.saveScreenshot(QStringLiteral("practice_day_1280x1100"));
}

// A day has no controls: Tab stops at the page, and Page Down reads it to
// the end.
TEST_F(PracticeScreenUi, ADayInTheSmallestWindowReadsToItsLastQuestionWithPageDown) {
    const qint64 session = newSession();
    // Four questions and the report make the day taller than 420 pixels, which the test needs to
    // have something to scroll.
    for (int question = 0; question < 4; ++question) {
        addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Question %1?").arg(question),
                    now(), 8);
    }
    llm->reply(QStringLiteral(
        R"({"summary": "Solid work on SQL.", "perSkill": [{"skill": "SQL", "avg": 8, "note": "clear"}],)"
        R"( "weakPoints": ["joins", "indexes"], "prepareTomorrow": ["window functions"]})"));
    runTask(repository->finishSession(session));
    show(QStringLiteral("PracticeDayPage"), withId(session), {440, 420});
    ASSERT_TRUE(shown("reportView"));

    const QList<QQuickItem*> answers = quick.findAll(QStringLiteral("questionAnswer"));
    ASSERT_EQ(answers.size(), 4);
    QQuickItem* lastAnswer = answers.last();
    const QRectF view = QuickHarness::sceneRect(quick.root());
    // Worked out anew at each call, since scrolling moves the answer within the scene.
    const auto lastInView = [&] { return view.contains(QuickHarness::sceneRect(lastAnswer)); };
    ASSERT_FALSE(lastInView()) << "the day is taller than the window";
    // Page Down goes to the item with the focus, so Tab has to bring the focus to the page first.
    quick.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(shown("dayFocusRing"));
    for (int press = 0; press < 20 && !lastInView(); ++press) {
        quick.pressKey(Qt::Key_PageDown);
    }
    EXPECT_TRUE(lastInView());
    quick.saveScreenshot(QStringLiteral("practice_day_read_to_the_end_440x420"));
}

// The score of a feedback card is in the accent colour from 7 on; a card
// without good or missed points shows the score alone.
TEST_F(PracticeScreenUi, AFeedbackCardHighlightsAScoreFrom7AndMayShowItAlone) {
    const qint64 session = newSession();
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("How do joins work?"), now(), 7);
    addQuestion(session, QStringLiteral("Go"), QStringLiteral("What is a channel?"), now(), 6);
    show(QStringLiteral("PracticeDayPage"), withId(session));

    const QList<QQuickItem*> scores = quick.findAll(QStringLiteral("feedbackScore"));
    ASSERT_EQ(scores.size(), 2);
    // The colours are written out, not taken from the theme, so a changed theme needs changed
    // values here.
    const QColor accent(0xFF, 0xB5, 0x47);
    EXPECT_EQ(scores[0]->property("text"), "7/10");
    EXPECT_EQ(scores[0]->property("color").value<QColor>(), accent);
    EXPECT_EQ(scores[1]->property("text"), "6/10");
    EXPECT_EQ(scores[1]->property("color").value<QColor>(), QColor(0xEE, 0xF1, 0xF8));
    for (QQuickItem* list : quick.findAll(QStringLiteral("feedbackGood")) +
                                quick.findAll(QStringLiteral("feedbackMissed"))) {
        EXPECT_FALSE(QuickHarness::isShown(list));
    }
    for (QQuickItem* score : scores) {
        // Equal heights show that the hidden lists take no room and leave no spacing under the
        // score.
        const QQuickItem* column = score->parentItem();
        EXPECT_EQ(column->height(), score->height()) << "the score alone";
    }
    quick.saveScreenshot(QStringLiteral("practice_day_scores_1280x800"));
    resize({440, 420});
    quick.saveScreenshot(QStringLiteral("practice_day_scores_440x420"));
}

TEST_F(PracticeScreenUi, ADayWithoutReportGeneratesOneAndAMissingDaySaysSo) {
    const qint64 session = newSession();
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("How do joins work?"), now(), 4);
    show(QStringLiteral("PracticeDayPage"), withId(session));
    ASSERT_TRUE(shown("generateReport"));
    EXPECT_FALSE(shown("reportView"));
    // Queued before the press, because the report is requested as soon as the button is clicked.
    llm->reply(QStringLiteral(R"({"summary": "Keep going."})"));
    ASSERT_TRUE(quick.click("generateReport"));
    ASSERT_TRUE(waitFor([&] { return shown("reportView"); }));
    EXPECT_FALSE(shown("generateReport"));
}

TEST_F(PracticeScreenUi, AMissingDayShowsTheMessageInPlaceOfThePage) {
    show(QStringLiteral("PracticeDayPage"), withId(-1));
    EXPECT_EQ(text("dayMissing"), "That practice day no longer exists.");
    EXPECT_FALSE(shown("pageTitle"));
}

// The page takes its visit's view model over: after the router closed the
// visit and dropped its scope, the page (fading out) still shows what it had,
// and the view model goes with the page.
TEST_F(PracticeScreenUi, APageKeepsItsViewModelAfterTheVisitUntilThePageGoes) {
    // One visit: the page and its match, the page property that holds the view model, and the text
    // item compared before and after the visit closes.
    struct Case {
        QString page;
        PageMatch match;
        QString viewProperty;
        QString shownText;
    };
    const Case cases[] = {
        {"PracticeHomePage", plain(), "home", "streakText"},
        {"TopicsPage", plain(), "topics", "selectionHint"},
        {"PracticeHistoryPage", plain(), "history", "historyEmpty"},
        {"PracticeDayPage", withId(-1), "day", "dayMissing"},
    };
    for (const Case& visit : cases) {
        SCOPED_TRACE(visit.page.toStdString());
        show(visit.page, visit.match);
        // A QPointer owns nothing and turns null when its object is deleted, so it can tell both
        // that the view model lives and that it is gone.
        const QPointer<QObject> view = scope->holder();
        ASSERT_TRUE(view);
        const QString before = text(visit.shownText);

        scope->close();
        scope.reset();
        // Deletions posted by the closing get their chance to run, or the check that the view
        // model survived would prove little.
        processPostedEvents();
        ASSERT_TRUE(view) << "kept by the page";
        EXPECT_EQ(item(visit.page)->property(visit.viewProperty.toUtf8()).value<QObject*>(), view);
        EXPECT_EQ(text(visit.shownText), before);

        // An empty source makes the Loader drop its page, and the view model goes with it; the
        // deletion is deferred, hence the wait.
        item("pageLoader")->setProperty("source", QUrl());
        EXPECT_TRUE(waitFor([&] { return view.isNull(); })) << "gone with the page";
    }
}

TEST_F(PracticeScreenUi, AViewModelNoPageTookGoesWithItsVisit) {
    registerPracticePages(registry, services);
    PageMatch match;
    match.page = QStringLiteral("PracticeHomePage");
    // No window is loaded, so nothing takes the view model over and this scope remains its owner.
    auto visit = std::make_unique<PageScope>(match, registry.find(match.page));
    const QPointer<QObject> view = visit->holder();
    ASSERT_TRUE(view);
    visit.reset();
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
}

}  // namespace
}  // namespace tandiq::test
