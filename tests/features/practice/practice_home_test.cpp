/*
 * Exercises what the practice home page, the history list and the topics to improve read and write
 * through the repository. Tests prepare rows and the fake profile, run the asynchronous call to
 * its end with runTask, and then check the returned value, the stored row or the skill lists the
 * fake has saved. Time comes from the fixture's clock, which moves only when a test advances it,
 * so dates and update times can be compared exactly.
 */
#include "practice_repository_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Flattens each skill to text such as "Go:3*", meaning level 3 and marked as key, so one
// comparison covers order, level and mark.
std::vector<QString> chips(const PracticeHome& home) {
    std::vector<QString> names;
    for (const SkillLevel& skill : home.skills) {
        // Each arg call fills the lowest-numbered place still open, so name, level and mark must
        // be supplied in this order.
        names.push_back(QStringLiteral("%1:%2%3")
                            .arg(skill.name)
                            .arg(skill.level)
                            .arg(skill.isKey ? QStringLiteral("*") : QString()));
    }
    return names;
}

TEST_F(PracticeRepositoryTest, HomeListsKeySkillsFirstWithLevelsWeakPointsAndStreak) {
    profiles->profile.skills.push_back(technicalSkill(QStringLiteral("Rust")));
    // Excel is not a technical skill and Gone is not in the profile, so neither may appear. Rust
    // is listed before Go here, yet the page shows Go first: marked skills keep the order of the
    // profile, not of this list.
    markKeySkills(R"(["Rust", "Excel", "Gone", "Go"])");
    setLevel(QStringLiteral("Go"), 3, now());
    addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins"));
    addWeakPoint(QStringLiteral("Go"), QStringLiteral("channels"));
    // The final false closes the point. With the Excel one, whose skill is not shown, it is left
    // out, so 2 of the 4 points count.
    addWeakPoint(QStringLiteral("Go"), QStringLiteral("closed"), 1, false);
    addWeakPoint(QStringLiteral("Excel"), QStringLiteral("pivots"));
    const qint64 session = newSession();
    // Scored answers on any skill count for the streak; unscored ones do not.
    addQuestion(session, QStringLiteral("Excel"), QStringLiteral("a"), now(), 5);
    addQuestion(session, QStringLiteral("Excel"), QStringLiteral("b"), now().addDays(-1), 5);
    // This question has no score. If it counted, the streak would be 3 instead of 2.
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("c"), now().addDays(-2));

    const PracticeHome home = runTask(repository->home()).value();
    // Rust and SQL have no stored level and show as 1.
    EXPECT_THAT(chips(home), ElementsAre("Go:3*", "Rust:1*", "SQL:1"));
    EXPECT_EQ(home.openWeakPoints, 2);
    EXPECT_EQ(home.streak, 2);
}

TEST_F(PracticeRepositoryTest, HomeWithoutTechnicalSkillsStillCountsTheStreak) {
    // Leaves the profile with no technical skill, so the list and the weak point count are empty,
    // while the streak still counts the answer on Excel.
    profiles->profile.skills = {Skill{QStringLiteral("Excel"), QString(), QStringLiteral("tools")}};
    addWeakPoint(QStringLiteral("Excel"), QStringLiteral("pivots"));
    addQuestion(newSession(), QStringLiteral("Excel"), QStringLiteral("a"), now(), 5);
    const PracticeHome home = runTask(repository->home()).value();
    EXPECT_THAT(home.skills, IsEmpty());
    EXPECT_EQ(home.openWeakPoints, 0);
    EXPECT_EQ(home.streak, 1);
}

TEST_F(PracticeRepositoryTest, SetKeySkillMarksAndUnmarksAndAlwaysWrites) {
    EXPECT_THAT(chips(runTask(repository->setKeySkill(QStringLiteral("SQL"), true)).value()),
                ElementsAre("SQL:1*", "Go:1"));
    // Marking twice must not store a second entry, or the single unmark below would leave SQL in
    // the list.
    runTask(repository->setKeySkill(QStringLiteral("SQL"), true));
    runTask(repository->setKeySkill(QStringLiteral("Go"), true));
    runTask(repository->setKeySkill(QStringLiteral("SQL"), false));
    // Moves the clock so that the last write can be told from the earlier ones by its update time.
    clock->advance(std::chrono::minutes(5));
    // The spaces keep this from matching the stored "Go", so nothing is unmarked. The row is
    // written all the same, which the new update time below proves.
    runTask(repository->setKeySkill(QStringLiteral(" Go "), false));
    // Reads the row directly, so that the stored text is checked and not the repository's view of
    // it.
    const ContextDocument document = runTask(db->selectSingle(
        db->contextDocuments(), where("\"kind\" = ?", {QStringLiteral("key_skills")})));
    EXPECT_EQ(document.name, QStringLiteral("key_skills"));
    EXPECT_EQ(document.content, QStringLiteral(R"(["Go"])"));
    EXPECT_EQ(document.updatedAt, now());
}

TEST_F(PracticeRepositoryTest, AddingAKeySkillRecategorisesItUnderTheProfilesName) {
    // The typed name is trimmed and matched without regard to case. The profile's entry keeps its
    // spelling and its "reports" text, and only its category changes.
    const PracticeHome home = runTask(repository->addKeySkill(QStringLiteral("  excel "))).value();
    // Stops the test here if nothing was saved, since the next check indexes the first list.
    ASSERT_EQ(profiles->saved.size(), 1u);
    EXPECT_THAT(
        profiles->saved[0],
        ElementsAre(technicalSkill(QStringLiteral("SQL")), technicalSkill(QStringLiteral("Go")),
                    Skill{QStringLiteral("Excel"), QStringLiteral("reports"),
                          QStringLiteral("technical")}));
    EXPECT_THAT(chips(home), ElementsAre("Excel:1*", "SQL:1", "Go:1"));

    // A name the profile does not know is appended as a new technical skill.
    runTask(repository->addKeySkill(QStringLiteral("Rust")));
    EXPECT_EQ(profiles->saved.back().back(), technicalSkill(QStringLiteral("Rust")));

    // Already technical: only marked, the skill list is not written.
    const PracticeHome marked = runTask(repository->addKeySkill(QStringLiteral("go"))).value();
    // Still 2, one save each for Excel and Rust; "go" was already technical and needed only its
    // mark.
    EXPECT_EQ(profiles->saved.size(), 2u);
    EXPECT_THAT(chips(marked), ElementsAre("Go:1*", "Excel:1*", "Rust:1*", "SQL:1"));
}

TEST_F(PracticeRepositoryTest, AddingAKeySkillRefusesBlanksAndKeepsMarksWhenTheSaveFails) {
    Failure failure = failureOf(runTask(repository->addKeySkill(QStringLiteral("   "))));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Type a skill name."));

    markKeySkills(R"(["SQL"])");
    // The fake now returns this failure before it touches its profile or its record of saved
    // lists.
    profiles->saveFailure = StorageFailure(QStringLiteral("Database error: full"));
    failure = failureOf(runTask(repository->addKeySkill(QStringLiteral("Rust"))));
    // The storage failure comes back as a Validation one with its message unchanged.
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Database error: full"));
    // Rust must not be among the marks: a failed save would otherwise leave a key skill that the
    // profile does not hold.
    const ContextDocument document = runTask(db->selectSingle(
        db->contextDocuments(), where("\"kind\" = ?", {QStringLiteral("key_skills")})));
    EXPECT_EQ(document.content, QStringLiteral(R"(["SQL"])"));
}

TEST_F(PracticeRepositoryTest, TheHistoryListsNewestFirstWithCountsAndAverages) {
    const qint64 empty = newSession();
    const qint64 skippedOnly = newSession();
    // Skipped although it carries a score of 9, so it counts as answered but gives no average.
    addQuestion(skippedOnly, QStringLiteral("SQL"), QStringLiteral("a"), now(), 9, 1, true);
    // Gives the next session a later start. The two before it share one second, so only their ids
    // can order them.
    clock->advance(std::chrono::seconds(1));
    const qint64 mixed = newSession();
    addQuestion(mixed, QStringLiteral("SQL"), QStringLiteral("a"), now(), 8);
    addQuestion(mixed, QStringLiteral("SQL"), QStringLiteral("b"), now(), 5);
    addQuestion(mixed, QStringLiteral("SQL"), QStringLiteral("c"), now(), 2, 1, true);
    addQuestion(mixed, QStringLiteral("SQL"), QStringLiteral("d"), now());
    // Finishing the session asks the AI once, and the scripted client throws if no reply is
    // waiting.
    llm->reply(QStringLiteral(R"({"summary": "ok"})"));
    ASSERT_TRUE(runTask(repository->finishSession(mixed)).isOk());

    const std::vector<PracticeSummary> list = runTask(repository->listSessions()).value();
    ASSERT_EQ(list.size(), 3u);
    // Three answered: the scored 8 and 5 and the skipped one, but not the question without a
    // score. The average leaves out the skipped 2: (8 + 5) / 2 = 6.5.
    EXPECT_EQ(list[0], (PracticeSummary{mixed, now(), 10, 3, true, 6.5}));
    // The same start second: by id, newest first.
    EXPECT_EQ(list[1].id, skippedOnly);
    EXPECT_EQ(list[1].answered, 1);
    EXPECT_EQ(list[1].average, std::nullopt);
    // The clock has moved on by a second since this session began, hence the step back.
    EXPECT_EQ(list[2], (PracticeSummary{empty, now().addSecs(-1), 10, 0, false, std::nullopt}));
}

TEST_F(PracticeRepositoryTest, ReadingASessionReportsMissingRowsAndDamagedReports) {
    Failure failure = failureOf(runTask(repository->getSession(77)));
    EXPECT_EQ(failure.kind(), FailureKind::Storage);
    EXPECT_EQ(failure.message(), QStringLiteral("That practice day no longer exists."));

    const qint64 session = newSession();
    PracticeSessionsCompanion damaged;
    // Written straight to the table, past the repository, to get a report that cannot be parsed.
    damaged.report = std::optional<QString>(QStringLiteral("{not json"));
    runTask(db->update(db->practiceSessions(), damaged, where("\"id\" = ?", {session})));
    failure = failureOf(runTask(repository->getSession(session)));
    // A damaged stored report is mapped like an unreadable AI reply, not as a storage failure.
    EXPECT_EQ(failure.kind(), FailureKind::Unknown);
    EXPECT_EQ(failure.message(), QStringLiteral("The AI reply was unreadable. Try again."));
}

TEST_F(PracticeRepositoryTest, TopicsToImproveAreAddedMatchedAndRemoved) {
    Failure failure = failureOf(runTask(repository->addImproveTopic(QStringLiteral("  "))));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Type a topic name."));

    std::vector<ImproveTopic> topics =
        runTask(repository->addImproveTopic(QStringLiteral(" sql "))).value();
    ASSERT_EQ(topics.size(), 1u);
    // Trimmed and matched without regard to case, the topic takes the name and category of the
    // profile's skill.
    EXPECT_EQ(topics[0].name, QStringLiteral("SQL"));
    EXPECT_EQ(topics[0].category, QStringLiteral("technical"));
    EXPECT_EQ(topics[0].latestScore, std::nullopt);

    const std::vector<ImproveTopic> before = runTask(repository->improveTopics()).value();
    // Removing a topic that is not on the list is no error and returns the list unchanged.
    EXPECT_EQ(runTask(repository->removeImproveTopic(QStringLiteral("Kafka"))).value(), before);
    EXPECT_THAT(runTask(repository->removeImproveTopic(QStringLiteral("SQL"))).value(), IsEmpty());
}

}  // namespace
}  // namespace tandiq::test
