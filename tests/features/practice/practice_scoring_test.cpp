/*
 * Covers what happens after a question was asked: submitting an answer, skipping it and finishing
 * the session with a report. submitAnswer stores the answer first, then asks the AI, then writes
 * the score, the weak point and the topic together, so a failure in between leaves an answer that
 * can be scored again. finishSession likewise stores the end time before it asks for the report,
 * and works out level-ups and key skill progress itself. The tests insert questions directly and
 * then compare the returned object, the AI context and the stored rows.
 */
#include "features/practice/data/practice_replies.h"
#include "practice_repository_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens one daily session for each test. Since questions are inserted and not asked for, the first
// AI request a test sees is the one for scoring or for the report.
class PracticeScoringTest : public PracticeRepositoryTest {
protected:
    void SetUp() override {
        PracticeRepositoryTest::SetUp();
        session = newSession();
    }
    // Inserts a question tied to a weak point, which addQuestion cannot do. The link is what lets
    // submitAnswer close that point or count it again.
    qint64 revisitOf(qint64 weakPoint, QString skill = QStringLiteral("SQL")) {
        PracticeQuestionsCompanion row =
            PracticeQuestionsCompanion::insert(session, skill, QStringLiteral("Revisit?"), now());
        row.isRevisit = true;
        row.weakPointId = std::optional<qint64>(weakPoint);
        return runTask(db->insert(db->practiceQuestions(), row));
    }
    // Reads the stored row, for checks on what was really written even when the call itself
    // returned a failure.
    PracticeQuestionRow questionRow(qint64 id) {
        return runTask(db->selectSingle(db->practiceQuestions(), where("\"id\" = ?", {id})));
    }
    // Sets no order, so it suits tests that expect a single topic.
    std::vector<ImproveTopicRow> topics() { return runTask(db->select(db->improveTopics())); }

    qint64 session = 0;
};

// An answer of nothing but spaces, line breaks and tabs is empty after trimming. The refusal comes
// before the row is touched and before the AI is asked.
TEST_F(PracticeScoringTest, AnEmptyAnswerIsRefusedBeforeAnythingIsWritten) {
    const qint64 question = addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q"), now());
    const Failure failure = failureOf(runTask(repository->submitAnswer(question, " \n\t ")));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Type an answer, or Skip."));
    EXPECT_EQ(questionRow(question).answer, std::nullopt);
    EXPECT_TRUE(llm->requests.empty());
}

TEST_F(PracticeScoringTest, ScoringStoresFeedbackNotesTheWeakPointAndRecordsTheTopic) {
    // The skill is spelled "sql" on purpose, while the profile says "SQL". The context and the
    // weak point keep the spelling of the question; the recorded topic takes that of the profile.
    const qint64 question =
        addQuestion(session, QStringLiteral("sql"), QStringLiteral("What is an index?"), now(),
                    std::nullopt, 2);
    // The score rounds from 4.4 to 4, and the weak point arrives padded to show that it is trimmed
    // before it is stored.
    llm->reply(QStringLiteral(R"({"score": 4.4, "good": ["names B-trees"],)"
                              R"( "missed": ["covering indexes", "write cost"],)"
                              R"( "weakPoint": "  Index trade-offs, vague "})"));

    const PracticeQuestion scored =
        runTask(repository->submitAnswer(question, QStringLiteral("  It makes reads fast.  ")))
            .value();

    EXPECT_EQ(llm->requests.at(0).task, QStringLiteral("practice_score"));
    // The answer is sent trimmed. The glossary holds all profile skills, including Excel, unlike
    // the context for a new question, which leaves tools out.
    EXPECT_EQ(
        llm->requests.at(0).context,
        QStringLiteral(R"({"question":"What is an index?","skill":"sql","level":2,)"
                       R"("answer":"It makes reads fast.","glossary":["SQL","Go","Excel"]})"));
    EXPECT_EQ(scored.answer, QStringLiteral("It makes reads fast."));
    ASSERT_TRUE(scored.feedback);
    EXPECT_EQ(scored.feedback->score, 4);
    EXPECT_THAT(scored.feedback->good, ElementsAre("names B-trees"));
    EXPECT_THAT(scored.feedback->missed, ElementsAre("covering indexes", "write cost"));
    EXPECT_EQ(scored.feedback->weakPoint, QStringLiteral("Index trade-offs, vague"));

    const std::vector<WeakPointRow> points = weakPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].skill, QStringLiteral("sql"));
    EXPECT_EQ(points[0].description, QStringLiteral("Index trade-offs, vague"));
    // The comma and the hyphen turn into spaces, so a later reply that differs just in punctuation
    // or case finds this same point.
    EXPECT_EQ(points[0].normalized, QStringLiteral("index trade offs vague"));
    EXPECT_TRUE(points[0].open);
    EXPECT_EQ(points[0].timesSeen, 1);

    const std::vector<ImproveTopicRow> recorded = topics();
    ASSERT_EQ(recorded.size(), 1u);
    // The profile skill is found without regard to case and supplies both the name and the
    // category of the topic.
    EXPECT_EQ(recorded[0].name, QStringLiteral("SQL"));
    EXPECT_EQ(recorded[0].category, QStringLiteral("technical"));
    EXPECT_EQ(recorded[0].latestScore, 4);
    EXPECT_EQ(recorded[0].reason, QStringLiteral("Index trade-offs, vague"));
    // The missed points are kept in one column as the text of a JSON array.
    EXPECT_EQ(recorded[0].missed, QStringLiteral(R"(["covering indexes","write cost"])"));
    EXPECT_EQ(recorded[0].source, QStringLiteral("practice"));
    EXPECT_EQ(recorded[0].sourceSessionId, session);
}

// The reason of a topic is the weak point if there is one, otherwise the first missed point, here
// "eviction".
TEST_F(PracticeScoringTest, ABlankWeakPointIsNoneAndTheReasonFallsBackToTheFirstMissedPoint) {
    // With no profile skills the glossary key is left out entirely, and the topic has no category
    // because there is no skill to take it from.
    profiles->profile.skills.clear();
    const qint64 question =
        addQuestion(session, QStringLiteral("Caching"), QStringLiteral("Q"), now());
    llm->reply(QStringLiteral(R"({"score": 3, "missed": ["eviction", "ttl"], "weakPoint": "  "})"));
    const PracticeQuestion scored = runTask(repository->submitAnswer(question, "answer")).value();
    EXPECT_EQ(scored.feedback->weakPoint, std::nullopt);
    EXPECT_FALSE(lastContext().contains("glossary"));
    EXPECT_THAT(weakPoints(), IsEmpty());
    ASSERT_EQ(topics().size(), 1u);
    EXPECT_EQ(topics()[0].reason, QStringLiteral("eviction"));
    EXPECT_EQ(topics()[0].category, std::nullopt);
}

// A score of 7 is enough to close the revisited point. A weak point in the same reply is noted
// only if it differs from the one just probed.
TEST_F(PracticeScoringTest, AStrongRevisitClosesItsPointAndNotesOnlyANewText) {
    const qint64 probed = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins vague"));
    const qint64 question = revisitOf(probed);
    // Normalizes to "joins vague", the text of the probed point itself. Without that comparison
    // the point would be closed and at once counted or opened again.
    llm->reply(QStringLiteral(R"({"score": 7, "weakPoint": "JOINS -- vague!"})"));
    ASSERT_TRUE(runTask(repository->submitAnswer(question, "answer")).isOk());
    std::vector<WeakPointRow> points = weakPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FALSE(points[0].open);
    EXPECT_EQ(points[0].closedAt, now());
    EXPECT_EQ(points[0].timesSeen, 1);

    const qint64 second = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("window functions"));
    const qint64 existing = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("null handling"));
    // This text differs from the probed point but matches another open one once the double space
    // and the capital are folded. That row goes from 1 to 2 times seen, and no fourth row appears.
    llm->reply(QStringLiteral(R"({"score": 9, "weakPoint": "Null  handling"})"));
    ASSERT_TRUE(runTask(repository->submitAnswer(revisitOf(second), "answer")).isOk());
    points = weakPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[1].open);
    EXPECT_EQ(points[2].id, existing);
    EXPECT_EQ(points[2].timesSeen, 2);
}

TEST_F(PracticeScoringTest, AWeakRevisitSeesItsPointAgain) {
    const qint64 probed = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins vague"), 2);
    // One below the 7 that closes a point, so it stays open and its count rises from 2 to 3. The
    // reply names no weak point; the low score alone is enough.
    llm->reply(QStringLiteral(R"({"score": 6})"));
    ASSERT_TRUE(runTask(repository->submitAnswer(revisitOf(probed), "answer")).isOk());
    EXPECT_EQ(weakPoints().at(0).timesSeen, 3);
    EXPECT_TRUE(weakPoints().at(0).open);
}

// A closed point is not reopened or counted, even by a score as low as 2. Matching looks at open
// rows only, so the same text starts a new open row beside the closed one.
TEST_F(PracticeScoringTest, ARevisitOfAClosedPointLeavesItAndAMatchOnlyOnAClosedRowIsNew) {
    const qint64 closed =
        addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins vague"), 4, false);
    llm->reply(QStringLiteral(R"({"score": 2, "weakPoint": "Joins vague"})"));
    ASSERT_TRUE(runTask(repository->submitAnswer(revisitOf(closed), "answer")).isOk());
    const std::vector<WeakPointRow> points = weakPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points[0].open);
    EXPECT_EQ(points[0].timesSeen, 4);
    EXPECT_TRUE(points[1].open);
    EXPECT_EQ(points[1].description, QStringLiteral("Joins vague"));
}

// A missing score counts as 0 and has the full effect of a weak answer: the revisited point is
// seen again, from 1 to 2, and the topic is recorded with score 0.
TEST_F(PracticeScoringTest, AReplyWithoutAScoreScoresZero) {
    const qint64 probed = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("joins vague"));
    llm->reply(QStringLiteral(R"({"good": ["tried"]})"));
    const PracticeQuestion scored =
        runTask(repository->submitAnswer(revisitOf(probed), "answer")).value();
    EXPECT_EQ(scored.feedback->score, 0);
    EXPECT_TRUE(weakPoints().at(0).open);
    EXPECT_EQ(weakPoints().at(0).timesSeen, 2);
    EXPECT_EQ(topics().at(0).latestScore, 0);
}

// The typed answer must survive a failed scoring, so it is written before the AI is asked. Score
// and topic stay empty until a reply can be read.
TEST_F(PracticeScoringTest, AFailedScoreKeepsTheAnswerAndAnotherTryScoresIt) {
    const qint64 question = addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q"), now());
    llm->reply(QStringLiteral("Sorry, I can't."));
    const Failure failure = failureOf(runTask(repository->submitAnswer(question, "first")));
    EXPECT_EQ(failure.message(), QStringLiteral("The AI reply was unreadable. Try again."));
    EXPECT_EQ(questionRow(question).answer, QStringLiteral("first"));
    EXPECT_EQ(questionRow(question).score, std::nullopt);
    EXPECT_THAT(topics(), IsEmpty());

    llm->reply(QStringLiteral(R"({"score": 8})"));
    // A second attempt replaces the stored answer with the new text and scores that one.
    const PracticeQuestion scored = runTask(repository->submitAnswer(question, "second")).value();
    EXPECT_EQ(scored.answer, QStringLiteral("second"));
    EXPECT_EQ(scored.feedback->score, 8);
}

TEST_F(PracticeScoringTest, AFailedTopicWriteLeavesTheAnswerUnscoredAndNoWeakPoint) {
    const qint64 question = addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q"), now());
    // Makes the last kind of write fail on demand: the trigger aborts each insert into
    // improve_topics. Being TEMP, it exists just for this database connection.
    runTask(db->run([](DatabaseSession& tx) {
        tx.connection().execute(
            QStringLiteral("CREATE TEMP TRIGGER refuse_topics BEFORE INSERT ON improve_topics "
                           "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    }));
    llm->reply(QStringLiteral(R"({"score": 3, "weakPoint": "joins"})"));

    EXPECT_TRUE(runTask(repository->submitAnswer(question, "first")).isFailure());
    EXPECT_EQ(questionRow(question).answer, QStringLiteral("first"));
    // The reply held a score and a weak point, but neither is left behind, so these writes and the
    // topic succeed or fail as one. The answer was stored before them and remains.
    EXPECT_EQ(questionRow(question).score, std::nullopt);
    EXPECT_THAT(runTask(db->select(db->weakPoints())), IsEmpty());
}

TEST_F(PracticeScoringTest, SkippingMarksOnlyTheSkip) {
    // The question already has a score of 6 and an answer, which lets the test show that skipping
    // changes neither.
    const qint64 question =
        addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q"), now(), 6);
    const PracticeQuestion skipped = runTask(repository->skip(question)).value();
    EXPECT_TRUE(skipped.skipped);
    EXPECT_EQ(skipped.feedback->score, 6);
    EXPECT_EQ(skipped.answer, QStringLiteral("an answer"));
}

// An id without a question is reported as an unexpected error of kind Unknown. A missing session
// is treated differently and gives a Storage failure with a message of its own.
TEST_F(PracticeScoringTest, AMissingQuestionIsAnUnexpectedError) {
    for (const Failure& failure : {failureOf(runTask(repository->skip(404))),
                                   failureOf(runTask(repository->submitAnswer(404, "a")))}) {
        EXPECT_EQ(failure.kind(), FailureKind::Unknown);
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("Something went wrong: ")))
            << failure.message().toStdString();
    }
}

TEST_F(PracticeScoringTest, ASessionWithoutScoredAnswersGetsTheFixedReport) {
    // Neither question counts for the report: this one has a score of 9 but is skipped, the next
    // was not answered. With nothing to report on, the AI is not asked.
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("skipped"), now(), 9, 1, true);
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("unanswered"), now());
    const PracticeSession finished = runTask(repository->finishSession(session)).value();
    EXPECT_TRUE(llm->requests.empty());
    EXPECT_EQ(finished.endedAt, now());
    ASSERT_TRUE(finished.report);
    EXPECT_EQ(finished.report->summary, QStringLiteral("No questions answered."));
    // Comparing with a report that has just its summary set shows that the lists are all empty.
    DailyReport fixed;
    fixed.summary = QStringLiteral("No questions answered.");
    EXPECT_EQ(*finished.report, fixed);
}

// Walks through a full finish and a second one on the same session. The texts and recommendations
// of the AI are kept, but level-ups and key skill progress are worked out from the stored answers.
TEST_F(PracticeScoringTest, FinishingAsksForTheReportAndAppliesOnlyEarnedLevelUps) {
    markKeySkills(R"(["SQL", "Excel"])");
    const qint64 earlier = newSession();
    // Lies in an earlier session. With it SQL has three scored answers, 6, 8 and 7, averaging 7,
    // while the report covers just the 8 and the 7 of this session.
    addQuestion(earlier, QStringLiteral("SQL"), QStringLiteral("old"), now().addDays(-1), 6);
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q1"), now().addSecs(-60), 8);
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q2"), now().addSecs(-30), 7);
    // Skipped, so it is absent from the items below and does not help Go towards a level.
    addQuestion(session, QStringLiteral("Go"), QStringLiteral("Q3"), now(), 2, 1, true);
    // Open points are sent whatever their skill, so this one appears although no Excel question
    // was asked. The closed one after it does not.
    addWeakPoint(QStringLiteral("Excel"), QStringLiteral("pivot tables"));
    addWeakPoint(QStringLiteral("Go"), QStringLiteral("channels"), 1, false);
    setLevel(QStringLiteral("Go"), 3, now().addDays(-9));
    // The reply claims a level-up to 9 and progress for Go. Both are there to be discarded:
    // nothing the AI writes in these two lists reaches the report.
    llm->reply(QStringLiteral(
        R"({"summary": "Good work.", "perSkill": [{"skill": "SQL", "avg": 7.5, "note": "ok"}],)"
        R"( "weakPoints": ["joins"], "prepareTomorrow": ["indexes"],)"
        R"( "levelUpRecommendations": ["SQL", "Excel", "Go"], "levelUps": ["Go → level 9"],)"
        R"( "keySkillsProgress": [{"skill": "Go", "avg": 10, "level": 5}]})"));

    const PracticeSession finished = runTask(repository->finishSession(session)).value();

    ASSERT_EQ(llm->requests.size(), 1u);
    EXPECT_EQ(llm->requests[0].task, QStringLiteral("practice_report"));
    // SQL has no level row yet and is sent as level 1. Excel has no entry under levels because it
    // is not a technical skill.
    EXPECT_EQ(llm->requests[0].context,
              QStringLiteral(R"({"items":[{"skill":"SQL","question":"Q1","answer":"an answer",)"
                             R"("score":8},{"skill":"SQL","question":"Q2","answer":"an answer",)"
                             R"("score":7}],"openWeakPoints":["pivot tables"],)"
                             R"("levels":{"SQL":1,"Go":3}})"));
    // SQL alone rises, from 1 to 2; Excel and Go were recommended as well but have no answer that
    // counts. Progress shows SQL at (8 + 7) / 2 = 7.5 with the level after the rise, and Excel,
    // though a key skill, is left out.
    const DailyReport expected{
        .summary = QStringLiteral("Good work."),
        .perSkill = {SkillScore{QStringLiteral("SQL"), 7.5, QStringLiteral("ok")}},
        .weakPoints = {QStringLiteral("joins")},
        .prepareTomorrow = {QStringLiteral("indexes")},
        .levelUpRecommendations = {QStringLiteral("SQL"), QStringLiteral("Excel"),
                                   QStringLiteral("Go")},
        .levelUps = {QStringLiteral("SQL → level 2")},
        .keySkillsProgress = {KeySkillProgress{QStringLiteral("SQL"), 7.5, 2}},
    };
    EXPECT_EQ(finished.report, expected);
    const PracticeSessionRow row =
        runTask(db->selectSingle(db->practiceSessions(), where("\"id\" = ?", {session})));
    // What is stored is the final report with the computed parts, not the reply of the AI.
    EXPECT_EQ(row.report, reportToJson(expected));
    const SkillLevelRow level = runTask(
        db->selectSingle(db->skillLevels(), where("\"skill_name\" = ?", {QStringLiteral("SQL")})));
    EXPECT_EQ(level.level, 2);
    // The new level starts at the finish, which matters for the second round below.
    EXPECT_EQ(level.levelSince, now());

    // Later the same day: the end time stays, and SQL does not rise again.
    const QDateTime firstEnd = now();
    // Moves the clock so that an end time written anew would differ from the first.
    clock->advance(std::chrono::hours(1));
    // These three all score 10 at level 2, but Q5 is dated a day back, before that level began.
    // Just Q4 and Q6 fall after it, and the recommendation alone does not raise SQL.
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q4"), now(), 10, 2);
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q5"), now().addDays(-1), 10, 2);
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q6"), now(), 10, 2);
    llm->reply(QStringLiteral(R"({"summary": "Again.", "levelUpRecommendations": ["SQL"]})"));
    // Finishing a session that has already ended is allowed: it asks for a new report and returns
    // that one.
    const PracticeSession again = runTask(repository->finishSession(session)).value();
    EXPECT_EQ(again.endedAt, firstEnd);
    EXPECT_THAT(again.report->levelUps, IsEmpty());
}

TEST_F(PracticeScoringTest, AFailedReportLeavesTheEndTimeAndAnotherFinishWritesIt) {
    addQuestion(session, QStringLiteral("SQL"), QStringLiteral("Q"), now(), 5);
    // A 503 is not a rate limit, so there is no second request and one scripted error is enough.
    llm->fail(LlmException(503, QStringLiteral("down")));
    const Failure failure = failureOf(runTask(repository->finishSession(session)));
    EXPECT_EQ(failure.message(), QStringLiteral("AI error: down"));
    PracticeSession stored = runTask(repository->getSession(session)).value();
    // The end time was stored before the AI was asked, so it outlasts the failure. The session
    // counts as ended with no report, and finishing again supplies it.
    EXPECT_EQ(stored.endedAt, now());
    EXPECT_EQ(stored.report, std::nullopt);

    llm->reply(QStringLiteral(R"({"summary": "Done."})"));
    stored = runTask(repository->finishSession(session)).value();
    EXPECT_EQ(stored.report->summary, QStringLiteral("Done."));
}

// The id is looked up first, so an unknown session fails without a request; no reply is queued
// here.
TEST_F(PracticeScoringTest, FinishingAMissingSessionFails) {
    const Failure failure = failureOf(runTask(repository->finishSession(404)));
    EXPECT_EQ(failure.kind(), FailureKind::Storage);
    EXPECT_EQ(failure.message(), QStringLiteral("That practice day no longer exists."));
}

}  // namespace
}  // namespace tandiq::test
