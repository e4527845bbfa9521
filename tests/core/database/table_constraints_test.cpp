/*
 * Writes rows to a fixture's database and checks what the schema does on its own: which values it
 * refuses, which defaults a row gets, which rows go along with a deleted parent and how ids and
 * times are kept. Setup leaves one interview session and one practice session, and the tests build
 * on their ids. The refusal cases use raw SQL, so the typed insert forms play no part in the
 * outcome. Database calls return tasks, and runTask finishes each one before the next step starts.
 */
#include <gmock/gmock.h>

#include "database_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

class TableConstraintsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        interviewId =
            runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
        practiceId = runTask(
            db->insert(db->practiceSessions(), PracticeSessionsCompanion::insert(kNoon, 15)));
    }

    // Ids given out by the database. The raw SQL cases below write session 1 for both kinds of
    // session, so each setup row has to be the first of its table.
    qint64 interviewId = 0;
    qint64 practiceId = 0;
};

// Raw writes that the schema itself must refuse (or accept), table by table.
TEST_F(TableConstraintsTest, SchemaRefusesWhatBreaksAConstraint) {
    // One statement and its expected outcome. The label goes into failure output, and table must
    // be the one that sql writes to, since its row count is compared around the statement.
    struct Case {
        const char* what;
        const char* table;
        QString sql;
        bool accepted;
    };
    // All cases share one database, so accepted rows stay for the later ones. A bad row is
    // otherwise complete: session 1 exists, so a skipped value of 2 is refused for the value and
    // not for the session, while 999 names no session. In the two-row inserts the first row alone
    // would be fine, so an unchanged count also shows that the statement is undone as a whole.
    const std::vector<Case> cases = {
        {"document kind twice by plain insert", "context_documents",
         "INSERT INTO context_documents VALUES ('notes','n','a',1),('notes','n','b',2)", false},
        {"document without content", "context_documents",
         "INSERT INTO context_documents (kind, name, updated_at) VALUES ('x','x',1)", false},
        {"session with NULL start", "interview_sessions",
         "INSERT INTO interview_sessions (started_at) VALUES (NULL)", false},
        {"use_voice_profile 2", "interview_sessions",
         "INSERT INTO interview_sessions (started_at, use_voice_profile) VALUES (1, 2)", false},
        {"use_voice_profile 0", "interview_sessions",
         "INSERT INTO interview_sessions (started_at, use_voice_profile) VALUES (1, 0)", true},
        {"line of a missing session", "transcript_segments",
         "INSERT INTO transcript_segments (session_id, content, at) VALUES (999, 'x', 1)", false},
        {"line with NULL content", "transcript_segments",
         "INSERT INTO transcript_segments (session_id, content, at) VALUES (1, NULL, 1)", false},
        {"pair of a missing session", "qa_pairs",
         "INSERT INTO qa_pairs (session_id, question, answer, at) VALUES (999, 'q', 'a', 1)",
         false},
        {"review of a missing session", "answer_reviews",
         "INSERT INTO answer_reviews (session_id, position, question, spoken) "
         "VALUES (999, 0, 'q', '')",
         false},
        {"practice session without planned minutes", "practice_sessions",
         "INSERT INTO practice_sessions (started_at) VALUES (1)", false},
        {"question of a missing practice session", "practice_questions",
         "INSERT INTO practice_questions (session_id, skill, question, asked_at) "
         "VALUES (999, 's', 'q', 1)",
         false},
        {"skipped 2", "practice_questions",
         "INSERT INTO practice_questions (session_id, skill, question, asked_at, skipped) "
         "VALUES (1, 's', 'q', 1, 2)",
         false},
        {"is_revisit 2", "practice_questions",
         "INSERT INTO practice_questions (session_id, skill, question, asked_at, is_revisit) "
         "VALUES (1, 's', 'q', 1, 2)",
         false},
        {"weak_point_id naming no row (no reference)", "practice_questions",
         "INSERT INTO practice_questions (session_id, skill, question, asked_at, weak_point_id) "
         "VALUES (1, 's', 'q', 1, 999)",
         true},
        {"open 2", "weak_points",
         "INSERT INTO weak_points (skill, description, normalized, created_at, open) "
         "VALUES ('s', 'd', 'd', 1, 2)",
         false},
        {"skill level twice by plain insert", "skill_levels",
         "INSERT INTO skill_levels (skill_name, level_since, updated_at) "
         "VALUES ('sql', 1, 1), ('sql', 2, 2)",
         false},
        {"topic key twice", "improve_topics",
         "INSERT INTO improve_topics (name, normalized, latest_score, source, source_session_id, "
         "created_at, last_seen_at) VALUES ('A', 'a', 5, 'live', 0, 1, 1), "
         "('A again', 'a', 6, 'live', 0, 2, 2)",
         false},
        {"active 2", "improve_topics",
         "INSERT INTO improve_topics (name, normalized, latest_score, source, source_session_id, "
         "created_at, last_seen_at, active) VALUES ('B', 'b', 5, 'live', 0, 1, 1, 2)",
         false},
        {"source session naming no row (no reference)", "improve_topics",
         "INSERT INTO improve_topics (name, normalized, latest_score, source, source_session_id, "
         "created_at, last_seen_at) VALUES ('C', 'c', 5, 'practice', 999, 1, 1)",
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString table = QString::fromLatin1(each.table);
        // Counted anew for each case: interview_sessions starts at 1 from setup and grows to 2
        // with the accepted use_voice_profile 0, so a fixed number would not do.
        const qint64 before = count(table);
        if (each.accepted) {
            EXPECT_NO_THROW(runTask(db->customStatement(each.sql)));
            EXPECT_GT(count(table), before);
        } else {
            EXPECT_THROW(runTask(db->customStatement(each.sql)), DatabaseException);
            EXPECT_EQ(count(table), before);
        }
    }
}

// Gives the insert forms only their required values and reads the rows back. Columns that may be
// NULL come back as nullopt, the others with a fixed default.
TEST_F(TableConstraintsTest, InsertFormsLeaveEveryOtherColumnToItsDefault) {
    const InterviewSession session =
        runTask(db->selectSingle(db->interviewSessions(), where("id = ?", {interviewId})));
    EXPECT_EQ(session.startedAt, kNoon);
    EXPECT_TRUE(session.useVoiceProfile);
    EXPECT_EQ(session.endedAt, std::nullopt);
    EXPECT_EQ(session.summary, std::nullopt);
    EXPECT_EQ(session.company, std::nullopt);
    EXPECT_EQ(session.coachScore, std::nullopt);
    EXPECT_EQ(session.origin, std::nullopt);

    runTask(db->insert(db->transcriptSegments(),
                       TranscriptSegmentsCompanion::insert(interviewId, "Hello", kNoon)));
    EXPECT_EQ(runTask(db->select(db->transcriptSegments())).front().speaker,
              QStringLiteral("interviewer"));

    runTask(db->insert(db->answerReviews(),
                       AnswerReviewsCompanion::insert(interviewId, 0, "Why us?", "")));
    // The three lists default to the text [], an empty JSON array, and not to NULL, whereas a
    // review without a score stays nullopt.
    const AnswerReviewRow review = runTask(db->select(db->answerReviews())).front();
    EXPECT_EQ(review.score, std::nullopt);
    EXPECT_EQ(review.good, QStringLiteral("[]"));
    EXPECT_EQ(review.missed, QStringLiteral("[]"));
    EXPECT_EQ(review.better, QStringLiteral("[]"));

    const PracticeSessionRow practice = runTask(db->select(db->practiceSessions())).front();
    EXPECT_EQ(practice.plannedMinutes, 15);
    EXPECT_EQ(practice.endedAt, std::nullopt);
    EXPECT_EQ(practice.report, std::nullopt);
    EXPECT_EQ(practice.focusTopics, std::nullopt);

    runTask(db->insert(db->practiceQuestions(),
                       PracticeQuestionsCompanion::insert(practiceId, "SQL", "Joins?", kNoon)));
    const PracticeQuestionRow question = runTask(db->select(db->practiceQuestions())).front();
    EXPECT_EQ(question.level, 1);
    EXPECT_EQ(question.good, QStringLiteral("[]"));
    EXPECT_EQ(question.missed, QStringLiteral("[]"));
    EXPECT_FALSE(question.skipped);
    EXPECT_FALSE(question.isRevisit);
    EXPECT_EQ(question.answer, std::nullopt);
    EXPECT_EQ(question.score, std::nullopt);
    EXPECT_EQ(question.weakPoint, std::nullopt);
    EXPECT_EQ(question.weakPointId, std::nullopt);

    runTask(db->insert(db->weakPoints(),
                       WeakPointsCompanion::insert("SQL", "Misses NULLs", "misses nulls", kNoon)));
    const WeakPointRow weak = runTask(db->select(db->weakPoints())).front();
    EXPECT_TRUE(weak.open);
    EXPECT_EQ(weak.timesSeen, 1);
    EXPECT_EQ(weak.closedAt, std::nullopt);

    runTask(db->insert(db->improveTopics(), ImproveTopicsCompanion::insert(
                                                "Indexes", "indexes", 4, "live", 0, kNoon, kNoon)));
    // Sets a column that has a default: attempts is 1 when left out, and an explicit 0 has to be
    // stored as 0 rather than taken for unset. The score of -1 must come back unchanged too.
    ImproveTopicsCompanion manual =
        ImproveTopicsCompanion::insert("Caching", "caching", -1, "manual", 0, kNoon, kNoon);
    manual.attempts = 0;
    runTask(db->insert(db->improveTopics(), manual));
    const auto topics = runTask(db->select(db->improveTopics(), {.orderBy = "id"}));
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_TRUE(topics[0].active);
    EXPECT_EQ(topics[0].attempts, 1);
    EXPECT_EQ(topics[0].strongStreak, 0);
    // QString compares a null and an empty string as equal, so either one passes.
    EXPECT_EQ(topics[0].reason, QString());
    EXPECT_EQ(topics[0].missed, QStringLiteral("[]"));
    EXPECT_EQ(topics[0].category, std::nullopt);
    EXPECT_EQ(topics[1].attempts, 0);
    EXPECT_EQ(topics[1].latestScore, -1);

    runTask(db->upsert(db->skillLevels(), SkillLevelsCompanion::insert("SQL", kNoon, kNoon)));
    EXPECT_EQ(runTask(db->select(db->skillLevels())).front().level, 1);
}

// Two sessions get the same three kinds of children. With a single session, a delete that emptied
// the child tables altogether would pass unnoticed.
TEST_F(TableConstraintsTest, DeletingASessionDeletesOnlyItsChildren) {
    const qint64 other =
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    for (const qint64 session : {interviewId, other}) {
        runTask(db->insert(db->transcriptSegments(),
                           TranscriptSegmentsCompanion::insert(session, "line", kNoon)));
        runTask(db->insert(db->qaPairs(), QaPairsCompanion::insert(session, "q", "a", kNoon)));
        runTask(db->insert(db->answerReviews(),
                           AnswerReviewsCompanion::insert(session, 0, "q", "said")));
    }
    // The result counts the session row alone: three child rows go in the same statement, yet the
    // value is 1.
    EXPECT_EQ(runTask(db->deleteWhere(db->interviewSessions(), where("id = ?", {interviewId}))), 1);
    for (const char* table : {"transcript_segments", "qa_pairs", "answer_reviews"}) {
        const auto rows = runTask(
            db->customSelect(QStringLiteral("SELECT session_id FROM ") + QLatin1String(table)));
        ASSERT_EQ(rows.size(), 1u) << table;
        EXPECT_EQ(rows.front().at(0).toInt64(), other) << table;
    }
}

// Shows the two kinds of link a practice question has. Its session_id is a foreign key that
// deletes it along with the parent, while weak_point_id is a plain number that outlives the row it
// names.
TEST_F(TableConstraintsTest, DeletingAPracticeSessionDeletesItsQuestionsButAWeakPointDoesNot) {
    const qint64 weak =
        runTask(db->insert(db->weakPoints(), WeakPointsCompanion::insert("SQL", "d", "d", kNoon)));
    PracticeQuestionsCompanion revisit =
        PracticeQuestionsCompanion::insert(practiceId, "SQL", "Again?", kNoon);
    revisit.isRevisit = true;
    revisit.weakPointId = weak;
    runTask(db->insert(db->practiceQuestions(), revisit));

    // Were weak_point_id a reference, this delete would fail, clear the column or remove the
    // question; the checks below rule out all three.
    runTask(db->deleteWhere(db->weakPoints(), where("id = ?", {weak})));
    const auto kept = runTask(db->select(db->practiceQuestions()));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().weakPointId, weak);

    runTask(db->deleteWhere(db->practiceSessions(), where("id = ?", {practiceId})));
    EXPECT_TRUE(runTask(db->select(db->practiceQuestions())).empty());
}

// By default SQLite gives a new row the highest id present plus one, so a deleted newest id would
// be used again. These tables must not do that, or an id still stored elsewhere could come to mean
// another row.
TEST_F(TableConstraintsTest, IdsKeepRisingAfterTheNewestRowIsDeleted) {
    const qint64 newest =
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    // Setup holds id 1 and newest is 2. With 2 gone, reuse would hand out 2 again, while the test
    // wants a higher one.
    runTask(db->deleteWhere(db->interviewSessions(), where("id = ?", {newest})));
    EXPECT_GT(
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon))),
        newest);

    const qint64 topic = runTask(db->insert(
        db->improveTopics(), ImproveTopicsCompanion::insert("A", "a", 1, "live", 0, kNoon, kNoon)));
    // Here the table ends up empty, the case where plain ids would start over at 1. The delete
    // also frees the unique key a, without which the second insert would be refused.
    runTask(db->deleteWhere(db->improveTopics(), where("id = ?", {topic})));
    EXPECT_GT(runTask(db->insert(db->improveTopics(), ImproveTopicsCompanion::insert(
                                                          "A", "a", 1, "live", 0, kNoon, kNoon))),
              topic);
}

// Times are kept in whole seconds, so a QDateTime with milliseconds does not equal its stored
// copy. A test time compared after a round trip, such as kNoon, must be on a full second.
TEST_F(TableConstraintsTest, DateTimesDropTheirFractionOfASecond) {
    // The 789 ms are past the half, so cutting and rounding differ: cutting gives 1741348800000,
    // rounding would give 1741348801000.
    const QDateTime withMillis = QDateTime::fromMSecsSinceEpoch(1741348800789);
    const qint64 id = runTask(
        db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(withMillis)));
    const InterviewSession stored =
        runTask(db->selectSingle(db->interviewSessions(), where("id = ?", {id})));
    EXPECT_EQ(stored.startedAt.toMSecsSinceEpoch(), 1741348800000);
    EXPECT_EQ(stored.startedAt.timeSpec(), Qt::LocalTime);
}

}  // namespace
}  // namespace tandiq::test
