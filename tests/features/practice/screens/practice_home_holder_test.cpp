/*
 * Tests the state holder of the practice home screen without any view, over the fixture's
 * repository and database. A test sets up the profile, sessions and clock before load() reads
 * them, then makes a holder with homeHolder() and runs its tasks to the end with runTask(). The
 * outcome is read from state(), or from the stream where the states in between matter. chipsOf()
 * turns the skills into short strings, so that their order and key flags are compared together.
 */
#include "practice_screens_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;

QStringList chipsOf(const PracticeHomeState& state) {
    QStringList chips;
    for (const SkillLevel& skill : state.skills) {
        chips << skill.name + (skill.isKey ? QStringLiteral("*") : QString());
    }
    return chips;
}

TEST_F(PracticeScreensTest, HomeLoadsSkillsStreakWeakPointsAndTheNewestSession) {
    markKeySkills(R"(["Go"])");
    addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins"));
    const qint64 older = newSession();
    addQuestion(older, QStringLiteral("SQL"), QStringLiteral("q"), now(), 7);
    // The clock moves on so that the second session is the newer one; it has no questions, yet it
    // is the one the home must report.
    clock->advance(std::chrono::minutes(5));
    const qint64 newest = newSession();
    auto home = homeHolder();
    EXPECT_TRUE(home->state().loading);
    EXPECT_FALSE(home->state().canStart());

    runTask(home->load());

    const PracticeHomeState& state = home->state();
    EXPECT_FALSE(state.loading);
    EXPECT_EQ(chipsOf(state), QStringList({"Go*", "SQL"}));
    EXPECT_EQ(state.openWeakPoints, 1);
    EXPECT_EQ(state.streak, 1);
    EXPECT_EQ(state.minutes, 30);
    ASSERT_TRUE(state.lastSession);
    EXPECT_EQ(state.lastSession->id, newest);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_TRUE(state.canStart());
}

TEST_F(PracticeScreensTest, AFailingHomeKeepsNoSkillsAndReportsOnlyItsOwnFailure) {
    profiles->readFailure = StorageFailure(QStringLiteral("Profile unreadable."));
    auto home = homeHolder();
    runTask(home->load());
    EXPECT_FALSE(home->state().loading);
    EXPECT_TRUE(home->state().skills.empty());
    EXPECT_EQ(home->state().error, QStringLiteral("Profile unreadable."));
    EXPECT_FALSE(home->state().canStart());
}

TEST_F(PracticeScreensTest, OnlyTheOfferedSessionLengthsAreTaken) {
    auto home = homeHolder();
    // The pairs build on each other: 20 is not offered, so the 45 set just before stays, and 0
    // likewise leaves the 15.
    for (const auto& [asked, kept] : {std::pair{45, 45}, {20, 45}, {15, 15}, {0, 15}, {60, 60}}) {
        home->setMinutes(asked);
        EXPECT_EQ(home->state().minutes, kept) << asked;
    }
    auto topics = topicsHolder();
    EXPECT_EQ(topics->state().minutes, 15);
    topics->setMinutes(20);
    EXPECT_EQ(topics->state().minutes, 15);
}

TEST_F(PracticeScreensTest, TogglingAKeySkillFlipsItAndAddingOneTellsWhetherItWorked) {
    auto home = homeHolder();
    runTask(home->load());
    runTask(home->toggleKey(QStringLiteral("Go")));
    EXPECT_EQ(chipsOf(home->state()), QStringList({"Go*", "SQL"}));
    runTask(home->toggleKey(QStringLiteral("Go")));
    // Once unstarred, Go does not stay in front: it now comes after SQL.
    EXPECT_EQ(chipsOf(home->state()), QStringList({"SQL", "Go"}));

    EXPECT_FALSE(runTask(home->addKey(QStringLiteral("  "))));
    EXPECT_EQ(home->state().error, QStringLiteral("Type a skill name."));
    // The name is trimmed before it is stored: " Rust " becomes Rust, a key skill at the front,
    // while two spaces count as no name at all.
    EXPECT_TRUE(runTask(home->addKey(QStringLiteral(" Rust "))));
    EXPECT_EQ(chipsOf(home->state()), QStringList({"Rust*", "SQL", "Go"}));
    EXPECT_EQ(home->state().error, std::nullopt) << "a change clears the error";
}

TEST_F(PracticeScreensTest, StartingOpensASessionOfTheChosenLengthOnce) {
    auto home = homeHolder();
    runTask(home->load());
    home->setMinutes(45);
    StreamRecorder<PracticeHomeState> states;
    // Listening starts after the length is set, so the two states counted below both come from
    // start().
    states.listenTo(home->stream());

    const std::optional<qint64> id = runTask(home->start());

    ASSERT_TRUE(id);
    const PracticeSession session = runTask(repository->getSession(*id)).value();
    EXPECT_TRUE(session.focusTopics.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return states.values.size() == 2; }));
    EXPECT_TRUE(states.values[0].starting);
    EXPECT_FALSE(states.values[0].canStart()) << "no second start while one runs";
    EXPECT_FALSE(states.values[1].starting);
}

TEST_F(PracticeScreensTest, AHolderClosedWhileStartingGivesNothingAndEmitsNothing) {
    auto home = homeHolder();
    runTask(home->load());
    // The task is kept, not awaited: a QCoro task runs at once up to its first suspension, so
    // starting is already true and close() comes in between.
    QCoro::Task<std::optional<qint64>> starting = home->start();
    EXPECT_TRUE(home->state().starting);
    runTask(home->close());
    EXPECT_EQ(runTask(std::move(starting)), std::nullopt);
    EXPECT_TRUE(home->state().starting) << "nothing emitted after closing";
}

TEST_F(PracticeScreensTest, WithoutSkillsNothingStarts) {
    profiles->profile.skills.clear();
    auto home = homeHolder();
    runTask(home->load());
    EXPECT_EQ(runTask(home->start()), std::nullopt);
    EXPECT_TRUE(runTask(repository->listSessions()).value().empty());
}

}  // namespace
}  // namespace tandiq::test
