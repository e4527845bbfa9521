/*
 * Drives the holders behind the topics, history and practice-day screens through the fixture's
 * repository, clock and scripted llm, and checks the state each one publishes. A test stores its
 * data first, then builds a holder and loads it, since the later actions build on the loaded
 * state. Tasks are driven to their end by runTask, so the expectations after it read a settled
 * state; where the states in between matter, a recorder or signal spies collect them. The last
 * test goes through the QML wrapper, whose call is not awaited, so it waits for a condition
 * instead.
 */
#include <QSignalSpy>

#include "features/practice/presentation/qml_practice_day.h"
#include "practice_screens_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

// Keeps the order of the state's list, so a comparison checks the order as well as the names.
QStringList namesOf(const TopicsState& state) {
    QStringList names;
    for (const ImproveTopic& topic : state.topics) {
        names << topic.name;
    }
    return names;
}

TEST_F(PracticeScreensTest, TopicsLoadChooseInOrderAndStartInListOrder) {
    addTopic(QStringLiteral("Caching"));
    // The minute between additions gives each topic its own time, so the newest-first order
    // expected below does not rest on a tie.
    clock->advance(std::chrono::minutes(1));
    addTopic(QStringLiteral("Indexes"));
    clock->advance(std::chrono::minutes(1));
    addTopic(QStringLiteral("Joins"));
    auto topics = topicsHolder();
    runTask(topics->load());
    EXPECT_FALSE(topics->state().loading);
    EXPECT_EQ(namesOf(topics->state()), QStringList({"Joins", "Indexes", "Caching"}));
    EXPECT_FALSE(topics->state().canStart()) << "nothing chosen";

    topics->toggle(QStringLiteral("Caching"));
    topics->toggle(QStringLiteral("Indexes"));
    topics->toggle(QStringLiteral("Joins"));
    // The second toggle takes Indexes out again: Caching, Indexes, Joins becomes Caching, Joins.
    // That is the order of choosing, not the order of the list.
    topics->toggle(QStringLiteral("Indexes"));
    EXPECT_EQ(topics->state().selected, QStringList({"Caching", "Joins"}));

    const std::optional<qint64> id = runTask(topics->start());
    ASSERT_TRUE(id);
    // The topics were chosen as Caching, then Joins, but the list shows Joins first, and the
    // stored session follows the list.
    const PracticeSession session = runTask(repository->getSession(*id)).value();
    EXPECT_EQ(session.focusTopics, QStringList({"Joins", "Caching"})) << "the list's order";
    EXPECT_FALSE(topics->state().starting);
}

TEST_F(PracticeScreensTest, ARemovedTopicLeavesTheChoiceAndComesBackWhenAdded) {
    addTopic(QStringLiteral("Caching"));
    addTopic(QStringLiteral("Joins"));
    auto topics = topicsHolder();
    runTask(topics->load());
    topics->toggle(QStringLiteral("Joins"));
    topics->toggle(QStringLiteral("Caching"));

    EXPECT_TRUE(runTask(topics->remove(QStringLiteral("Joins"))));
    EXPECT_EQ(namesOf(topics->state()), QStringList({"Caching"}));
    EXPECT_EQ(topics->state().selected, QStringList({"Caching"}));

    // Adding the name again brings the topic back but not its old place in the choice, so it has
    // to be toggled again to be selected.
    EXPECT_TRUE(runTask(topics->add(QStringLiteral("Joins"))));
    EXPECT_TRUE(namesOf(topics->state()).contains(QStringLiteral("Joins")));
    EXPECT_EQ(topics->state().selected, QStringList({"Caching"}));
}

TEST_F(PracticeScreensTest, AFailedTopicChangeSetsTheErrorAndTheNextChangeClearsIt) {
    auto topics = topicsHolder();
    runTask(topics->load());
    // A name of blanks only is refused: add() yields false and the error is set.
    EXPECT_FALSE(runTask(topics->add(QStringLiteral("   "))));
    ASSERT_TRUE(topics->state().error);
    EXPECT_FALSE(topics->state().loading);
    // No topic of this name was added here, yet the toggle counts as a change and clears the
    // error.
    topics->toggle(QStringLiteral("Anything"));
    EXPECT_EQ(topics->state().error, std::nullopt);
}

TEST_F(PracticeScreensTest, AClosedTopicsHolderAppliesNothing) {
    addTopic(QStringLiteral("Joins"));
    auto topics = topicsHolder();
    // The task is kept instead of run to its end, so that close() falls between the start of the
    // load and its result. The flag still being true afterwards shows that the late result was
    // dropped.
    QCoro::Task<> loading = topics->load();
    runTask(topics->close());
    runTask(std::move(loading));
    EXPECT_TRUE(topics->state().loading);
    EXPECT_FALSE(runTask(topics->add(QStringLiteral("Caching"))));
}

TEST_F(PracticeScreensTest, HistoryListsTheSessionsNewestFirstOrItsFailure) {
    const qint64 first = newSession();
    // Without this step both sessions would carry the same time and the order checked below would
    // be a tie.
    clock->advance(std::chrono::minutes(1));
    const qint64 second = newSession();
    auto history = historyHolder();
    // A new holder reports loading even before load() is called.
    EXPECT_TRUE(history->state().loading);
    runTask(history->load());
    EXPECT_FALSE(history->state().loading);
    ASSERT_EQ(history->state().sessions.size(), 2u);
    EXPECT_EQ(history->state().sessions[0].id, second);
    EXPECT_EQ(history->state().sessions[1].id, first);
    EXPECT_EQ(history->state().error, std::nullopt);
}

TEST_F(PracticeScreensTest, ADayLoadsItsSessionOrTheMissingMessage) {
    const qint64 session = newSession();
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q1"), now(), 8);
    auto day = dayHolder();
    runTask(day->load(session));
    ASSERT_TRUE(day->state().session);
    EXPECT_EQ(day->state().session->questions.size(), 1u);
    EXPECT_FALSE(day->state().loading);

    auto missing = dayHolder();
    // No session has the id -1, so the load must end with a message and no session, not stay in
    // loading.
    runTask(missing->load(-1));
    EXPECT_FALSE(missing->state().loading);
    EXPECT_EQ(missing->state().session, std::nullopt);
    EXPECT_EQ(missing->state().error, QStringLiteral("That practice day no longer exists."));
}

TEST_F(PracticeScreensTest, GeneratingADaysReportShowsProgressKeepsTheDayOnFailureThenWritesIt) {
    const qint64 session = newSession();
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q1"), now(), 5);
    auto day = dayHolder();
    runTask(day->load(session));
    // The recorder is attached after the load, so index 0 is the start of the report and index 1
    // its failure.
    StreamRecorder<PracticeDayState> states;
    states.listenTo(day->stream());

    llm->fail(LlmException(503, QStringLiteral("down")));
    runTask(day->generateReport());
    ASSERT_TRUE(waitUntil([&] { return states.values.size() == 2; }));
    EXPECT_TRUE(states.values[0].generating);
    EXPECT_EQ(states.values[0].error, std::nullopt);
    EXPECT_FALSE(states.values[1].generating);
    EXPECT_EQ(states.values[1].error, QStringLiteral("AI error: down"));
    ASSERT_TRUE(states.values[1].session) << "the day stays";

    // The failure does not block another try: the same holder writes the report on the next call
    // and clears the error.
    llm->reply(QStringLiteral(R"({"summary": "Done."})"));
    runTask(day->generateReport());
    ASSERT_TRUE(day->state().session->report);
    EXPECT_EQ(day->state().session->report->summary, QStringLiteral("Done."));
    EXPECT_EQ(day->state().error, std::nullopt);

    // Counted just before the call, so the requests of the two earlier tries do not matter.
    const std::size_t before = llm->requests.size();
    runTask(day->generateReport());
    EXPECT_EQ(llm->requests.size(), before) << "a day with a report writes none";
}

// The report's progress announces the report's group only, so the day's
// heading is not read again while the report is written.
TEST_F(PracticeScreensTest, ADaysReportAnnouncesOnlyTheReportsGroup) {
    const qint64 session = newSession();
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q1"), now(), 5);
    auto holder = dayHolder();
    runTask(holder->load(session));
    qml::PracticeDay day(holder);
    // The spies start after the load, so they count what the report causes and nothing from
    // loading the day.
    QSignalSpy dayChanged(&day, &qml::PracticeDay::dayChanged);
    QSignalSpy reportChanged(&day, &qml::PracticeDay::reportChanged);
    QSignalSpy failed(&day, &qml::PracticeDay::messageShown);

    llm->fail(LlmException(503, QStringLiteral("down")));
    day.generateReport();
    ASSERT_TRUE(waitUntil([&] { return failed.size() == 1; }));
    EXPECT_EQ(reportChanged.size(), 2) << "generating, then not";
    EXPECT_FALSE(day.hasReport());

    llm->reply(QStringLiteral(R"({"summary": "Done."})"));
    day.generateReport();
    ASSERT_TRUE(waitUntil([&] { return day.hasReport(); }));
    EXPECT_EQ(day.reportSummary(), QStringLiteral("Done."));
    // Covers both tries, the failed one and the one that wrote the report.
    EXPECT_EQ(dayChanged.size(), 0);
}

}  // namespace
}  // namespace tandiq::test
