/*
 * Exercises the history repository against the fixture's database and scripted LLM: listing,
 * reading, summarizing and deleting sessions. Rows are seeded, the repository's task is run to its
 * end, and both the returned Result and what is then stored are checked. A last table covers how
 * thrown errors are turned into the failures that those Results carry.
 */
#include <gmock/gmock.h>

#include <QFile>

#include "core/backend/backend_exceptions.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/exceptions.h"
#include "features/history/data/history_failures.h"
#include "history_world.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class HistoryRepository : public HistoryWorld {};

TEST_F(HistoryRepository, ListsSessionsNewestFirstWithTheirQuestionCountsAndScores) {
    const qint64 oldest = addSession(at(3, 9, 0), at(3, 9, 30), 8.0);
    // A session without an end time is still listed, with a null end.
    const qint64 open = addSession(at(7, 14, 5));
    // The fourth argument is seconds, so this session lasts 59 seconds. It is added last but
    // starts between the other two, so neither insertion order nor its reverse gives the expected
    // list.
    const qint64 middle = addSession(at(5, 10, 0), at(5, 10, 0, 59));
    addQuestion(middle, "Why us?", "Because.", at(5, 10, 0, 10));
    // Three questions on one session show that the count is kept per session and that several
    // questions don't repeat the session in the list.
    for (int i = 0; i < 3; ++i) {
        addQuestion(oldest, QStringLiteral("Q%1").arg(i), "A", at(3, 9, i + 1));
    }

    const Result<std::vector<SessionSummary>> sessions = runTask(repository->getSessions());
    ASSERT_TRUE(sessions.isOk()) << sessions.failure().message().toStdString();
    ASSERT_EQ(sessions.value().size(), 3u);
    EXPECT_EQ(sessions.value()[0], (SessionSummary{open, at(7, 14, 5), std::nullopt, 0, {}}));
    EXPECT_EQ(sessions.value()[1],
              (SessionSummary{middle, at(5, 10, 0), at(5, 10, 0, 59), 1, std::nullopt}));
    EXPECT_EQ(sessions.value()[2], (SessionSummary{oldest, at(3, 9, 0), at(3, 9, 30), 3, 8.0}));
}

TEST_F(HistoryRepository, ADetailHasItsQuestionsInOrderAndTheCandidatesLinesMarked) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 40));
    // The later question is inserted first, so the expected order can come only from the time and
    // not from the row order.
    addQuestion(session, "Second?", "B", at(7, 14, 20));
    addQuestion(session, "First?", "A", at(7, 14, 10));
    addLine(session, "Tell me about yourself.", at(7, 14, 9), "interviewer");
    addLine(session, "I build tools.", at(7, 14, 11), "you");
    // The match is case-sensitive: "You" gets no "You: " prefix, while "you" above does.
    addLine(session, "Your voice?", at(7, 14, 12), "You");
    setNotes(session, QStringLiteral("Old notes"));

    const Result<SessionDetail> detail = runTask(repository->getSession(session));
    ASSERT_TRUE(detail.isOk());
    EXPECT_EQ(detail.value().id, session);
    EXPECT_EQ(detail.value().startedAt, at(7, 14, 5));
    EXPECT_EQ(detail.value().endedAt, at(7, 14, 40));
    EXPECT_EQ(detail.value().notes, QStringLiteral("Old notes"));
    EXPECT_THAT(detail.value().questions,
                ElementsAre(QuestionAnswer{"First?", "A"}, QuestionAnswer{"Second?", "B"}));
    EXPECT_EQ(detail.value().transcript,
              QStringList({"Tell me about yourself.", "You: I build tools.", "Your voice?"}))
        << "only the speaker \"you\" exactly is the candidate";
}

TEST_F(HistoryRepository, AMissingSessionReadsAsNoLongerExisting) {
    const Result<SessionDetail> detail = runTask(repository->getSession(404));
    ASSERT_TRUE(detail.isFailure());
    EXPECT_EQ(detail.failure(), StorageFailure("That session no longer exists."));
    // Summarizing reads the session first, so a missing one fails before any request is made, as
    // the empty contexts show.
    EXPECT_EQ(runTask(repository->summarize(404)).failure(),
              StorageFailure("That session no longer exists."));
    EXPECT_TRUE(llm->contexts.empty());
}

TEST_F(HistoryRepository, SummarizingSendsTheQuestionsAndTranscriptAndStoresTheTrimmedReply) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 40));
    addQuestion(session, "Why Go?", "Speed.", at(7, 14, 10));
    addLine(session, "Why Go?", at(7, 14, 9), "interviewer");
    addLine(session, "It is simple.", at(7, 14, 11), "you");
    // The chunks are joined before trimming. Trimming each one would give "Callnotes:", losing the
    // space that ends the first chunk.
    llm->reply({" Call ", "notes: **fine**. \n"});

    const Result<QString> notes = runTask(repository->summarize(session));
    ASSERT_TRUE(notes.isOk());
    EXPECT_EQ(notes.value(), "Call notes: **fine**.");
    ASSERT_EQ(llm->contexts.size(), 1u);
    // The suggested answer "Speed." is not sent; only the questions and the spoken lines are, with
    // the candidate's lines prefixed as in the detail.
    EXPECT_EQ(llm->contexts[0],
              "Questions detected:\n- Why Go?\n\nTranscript:\nWhy Go?\nYou: It is simple.");
    EXPECT_EQ(runTask(repository->getSession(session)).value().notes, "Call notes: **fine**.");

    // A blank reply trims to an empty string and replaces the earlier notes. Empty is not null
    // here, and a stored empty value is what stops the detail page from asking again on each
    // visit.
    llm->reply({"  "});
    EXPECT_EQ(runTask(repository->summarize(session)).value(), "");
    EXPECT_EQ(runTask(repository->getSession(session)).value().notes, QString(""))
        << "an empty reply is stored too";
}

TEST_F(HistoryRepository, DeletingASessionTakesItsRowsAndLeavesItsRecordingOnDisk) {
    // This session and its question must survive, which shows that the delete is limited to one
    // id.
    const qint64 kept = addSession(at(3, 9, 0), at(3, 9, 30));
    addQuestion(kept, "Kept?", "Yes", at(3, 9, 1));
    const qint64 gone = addSession(at(7, 14, 5), at(7, 14, 40));
    addQuestion(gone, "Why?", "Because", at(7, 14, 10));
    addLine(gone, "Why?", at(7, 14, 9), "interviewer");
    addLine(gone, "Because", at(7, 14, 11), "you");
    addReview(gone, 0, "Why?");
    const QString recording = QDir(folder()).filePath("mic-recording.wav");
    {
        // The inner scope closes the file before the session is deleted; its content doesn't
        // matter, only that it exists.
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, '\0'));
    }
    InterviewSessionsCompanion withRecording;
    // Only the recording path is set on the companion, and the where clause limits the update to
    // the session about to be deleted.
    withRecording.recordingPath = std::optional<QString>(recording);
    runTask(db->update(db->interviewSessions(), withRecording,
                       where(QStringLiteral("\"id\" = ?"), {SqlValue(gone)})));
    // Emptying the outbox first means that whatever the query below finds was put there by the
    // delete.
    runTask(db->customStatement(QStringLiteral("DELETE FROM sync_outbox")));

    ASSERT_TRUE(runTask(repository->deleteSession(gone)).isOk());

    const std::vector<SessionSummary> left = runTask(repository->getSessions()).value();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, kept);
    EXPECT_EQ(left[0].questionCount, 1);
    EXPECT_EQ(count("transcript_segments"), 0);
    EXPECT_EQ(count("qa_pairs"), 1);
    EXPECT_EQ(count("answer_reviews"), 0);
    std::vector<QString> deletions;
    // There is one entry for each removed row: one review, the session, one question and two
    // transcript lines, five in all. Sorting by table makes the order predictable.
    for (const SqlRow& row : runTask(db->customSelect(
             QStringLiteral("SELECT tbl FROM sync_outbox WHERE deleted = 1 ORDER BY tbl, uid")))) {
        deletions.push_back(row.readString(QStringLiteral("tbl")));
    }
    EXPECT_THAT(deletions, ElementsAre("answer_reviews", "interview_sessions", "qa_pairs",
                                       "transcript_segments", "transcript_segments"))
        << "each removed row is sent to the account's other devices as removed";
    EXPECT_TRUE(QFile::exists(recording)) << "the microphone recording is not the history's";

    EXPECT_TRUE(runTask(repository->deleteSession(gone)).isOk()) << "a missing id succeeds";
}

// An exception_ptr can carry any thrown value, including the plain int of the last case.
struct GuardCase {
    const char* name;
    std::exception_ptr error;
    Failure expected;
};

TEST(HistoryFailures, EachErrorBecomesItsFailureInTheTablesOrder) {
    // The first three cases share one exception type: status 429 has to be told apart before the
    // general "AI error: " prefix is applied, or a rate limit would read as a server failure. A
    // value that is no exception has no message to show, so it ends as "Unknown error".
    const GuardCase cases[] = {
        {"rate limit", std::make_exception_ptr(LlmException(429, "slow down")),
         QuotaFailure("AI rate limit reached. Try again in a minute.")},
        {"refusal", std::make_exception_ptr(LlmException(500, "upstream down")),
         ServerFailure("AI error: upstream down")},
        {"signed out", std::make_exception_ptr(LlmException::notSignedIn()),
         ServerFailure("AI error: Not signed in.")},
        {"socket", std::make_exception_ptr(SocketException("Connection refused")),
         NetworkFailure()},
        {"missing", std::make_exception_ptr(MissingSession()),
         StorageFailure("That session no longer exists.")},
        {"database", std::make_exception_ptr(DatabaseException("disk I/O error")),
         StorageFailure("disk I/O error")},
        {"not an exception", std::make_exception_ptr(42), StorageFailure("Unknown error")},
    };
    for (const GuardCase& guard : cases) {
        EXPECT_EQ(historyFailureOf(guard.error), guard.expected) << guard.name;
    }
}

}  // namespace
}  // namespace tandiq::test
