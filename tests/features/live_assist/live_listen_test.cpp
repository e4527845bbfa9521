/*
 * Follows a listening period from open to stop and checks what it leaves in the database, in the
 * recordings folder and with the listener. Opening creates a session row and a recording file at
 * once; stopping decides whether they stay, by the lines stored and the sound recorded. The
 * fixture's fakes for speech, microphone and voice feed the period, and say() passes one line
 * through it. The last test stands apart and maps errors to the failures shown to the user.
 */
#include "features/practice/qstring_printer.h"

#include <QFileInfo>

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"
#include "features/live_assist/data/live_failures.h"
#include "live_repository_fixture.h"
#include "loopcatch/client/platform_exception.h"

namespace tandiq::test {
namespace {

using Speaker = std::optional<SpeakerLabel>;

TEST_F(LiveRepositoryTest, StoppingBeforeAnyLineLeavesNoRowAndNoFile) {
    // The row and the file exist as soon as the period opens, before a word is heard, which is why
    // a stop without any line has something to clean up.
    open();
    EXPECT_EQ(llm->warmUps, 1);
    EXPECT_EQ(sessions().size(), 1u);
    EXPECT_EQ(recordingFiles().size(), 1);
    stop();
    EXPECT_TRUE(sessions().empty());
    EXPECT_TRUE(recordingFiles().isEmpty());
    EXPECT_EQ(loopcatch->cancelled, 1);
}

TEST_F(LiveRepositoryTest, APeriodWithInterviewerLinesAndARecordingIsReadyForCoaching) {
    open();
    // One line for each kind of label. The candidate's own line is heard but not stored; the
    // unknown and the unlabelled ones are stored as the interviewer's. Four lines said therefore
    // give three rows.
    say(QStringLiteral("Tell me about yourself"), SpeakerLabel::interviewer);
    say(QStringLiteral("I build things"), SpeakerLabel::you);
    say(QStringLiteral("Who knows"), SpeakerLabel::unknown);
    say(QStringLiteral("No label"), std::nullopt);
    mic->chunks.add(PcmChunk(3200, '\1'));
    // Lets the chunk reach the recording before the stop. Otherwise the file could still be empty,
    // and an empty recording ends as noMic instead of pending.
    processPostedEvents();
    stop();

    const std::vector<InterviewSession> stored = sessions();
    ASSERT_EQ(stored.size(), 1u);
    const InterviewSession& row = stored.front();
    EXPECT_EQ(row.company, QStringLiteral("Acme"));
    EXPECT_EQ(row.role, std::nullopt);
    EXPECT_EQ(row.round, QStringLiteral("managerial"));
    EXPECT_EQ(row.jobDescription, QStringLiteral("Build pipelines"));
    EXPECT_EQ(row.coachStatus, QStringLiteral("pending"));
    EXPECT_TRUE(row.endedAt.has_value());
    EXPECT_TRUE(row.micStartedAt.has_value());
    EXPECT_TRUE(row.useVoiceProfile);
    ASSERT_TRUE(row.recordingPath.has_value());
    // As many bytes as the one chunk held, so the file is the bare sound with no header.
    EXPECT_EQ(QFileInfo(*row.recordingPath).size(), 3200);
    EXPECT_TRUE(row.origin.has_value());

    QStringList contents;
    for (const TranscriptSegment& line : lines()) {
        EXPECT_EQ(line.sessionId, row.id);
        EXPECT_EQ(line.speaker, QStringLiteral("interviewer"));
        contents.push_back(line.content);
    }
    EXPECT_EQ(contents, (QStringList{"Tell me about yourself", "Who knows", "No label"}));
    // The session stands once in the queue and each stored line once. The candidate's line, which
    // has no row, is not queued either.
    EXPECT_EQ(queued(QStringLiteral("interview_sessions")), 1);
    EXPECT_EQ(queued(QStringLiteral("transcript_segments")), 3);

    // Every event reached the listener, the candidate's line included.
    ASSERT_EQ(events.size(), 5u);
    // Four lines make five events because one event comes before the first line. Index 2 is thus
    // the second line, the candidate's, which the listener gets although it is not stored.
    EXPECT_EQ(std::get<Heard>(events.at(2).value()),
              (Heard{QStringLiteral("I build things"), SpeakerLabel::you, 0, 1}));
}

TEST_F(LiveRepositoryTest, AnEmptyRecordingEndsAsNoMicAndIsDeleted) {
    open();
    // The interviewer's line keeps the row alive through the stop. No sound was added, so only the
    // recording is dropped: its file is deleted and its path cleared.
    say(QStringLiteral("Why this company?"), SpeakerLabel::interviewer);
    stop();
    const InterviewSession row = sessions().at(0);
    EXPECT_EQ(row.coachStatus, QStringLiteral("noMic"));
    EXPECT_EQ(row.recordingPath, std::nullopt);
    EXPECT_TRUE(row.endedAt.has_value());
    EXPECT_TRUE(recordingFiles().isEmpty());
}

TEST_F(LiveRepositoryTest, AMicrophoneThatWillNotStartLeavesNoMic) {
    // Must be set before open(), as that is when the microphone is started.
    recordings->refuse = true;
    open();
    // During the period the status is still unset even though the microphone has already refused;
    // noMic is written when the period stops. The line below has no label and still counts as the
    // interviewer's, which saves the row.
    EXPECT_EQ(sessions().at(0).coachStatus, std::nullopt);
    say(QStringLiteral("Why this company?"), std::nullopt);
    stop();
    EXPECT_EQ(sessions().at(0).coachStatus, QStringLiteral("noMic"));
}

TEST_F(LiveRepositoryTest, OnlyTheCandidateSpeakingLeavesNothing) {
    open();
    say(QStringLiteral("Let me think"), SpeakerLabel::you);
    // There is sound in the file this time. It is deleted all the same, because without a stored
    // line neither the row nor its recording is kept.
    mic->chunks.add(PcmChunk(320, '\1'));
    processPostedEvents();
    stop();
    EXPECT_TRUE(sessions().empty());
    EXPECT_TRUE(recordingFiles().isEmpty());
}

TEST_F(LiveRepositoryTest, TheVoiceMatchGoesToTheTranscriptionOnlyWhenThePrepAsks) {
    voice->stored = VoiceMatch{{0.5f, 0.25f}, MatchSensitivity::high};
    open();
    ASSERT_EQ(speech->sources.size(), 1u);
    EXPECT_EQ(speech->sources.at(0), SttSource::system);
    ASSERT_TRUE(speech->voices.at(0).has_value());
    EXPECT_EQ(speech->voices.at(0)->embedding, (std::vector<float>{0.5f, 0.25f}));
    stop();

    InterviewPrep without = prep();
    // The setting belongs to the prep of one period, so the second period asks for no voice match
    // although one is still stored.
    without.useVoiceProfile = false;
    open(without);
    EXPECT_FALSE(speech->voices.at(1).has_value());
    // Still 1 after two periods: without the setting the stored voice is not even looked up.
    EXPECT_EQ(voice->asked, 1);
    // The first period had no line and left no row. This line keeps the second one, so
    // sessions().at(0) below is the second period.
    say(QStringLiteral("Hello"), SpeakerLabel::interviewer);
    stop();
    EXPECT_FALSE(sessions().at(0).useVoiceProfile);
    EXPECT_TRUE(runTask(repository->hasVoiceProfile()));
    voice->stored.reset();
    EXPECT_FALSE(runTask(repository->hasVoiceProfile()));
}

TEST_F(LiveRepositoryTest, ATranscriptionErrorIsOneFailureEventAndTheStreamGoesOn) {
    open();
    say(QStringLiteral("First"), SpeakerLabel::interviewer);
    // The error arrives between two lines. It becomes one failure event in its place, index 2, and
    // the line after it is still heard and stored.
    speech->events.addError(SpeechToTextException(QStringLiteral("The speech worker stopped")));
    say(QStringLiteral("Second"), SpeakerLabel::interviewer);
    ASSERT_EQ(events.size(), 4u);
    ASSERT_TRUE(events.at(2).isFailure());
    EXPECT_EQ(events.at(2).failure(), AudioFailure(QStringLiteral("The speech worker stopped")));
    stop();
    EXPECT_EQ(lines().size(), 2u);
}

// Listens by itself instead of through open(), since it has to look at the database in the very
// moment the stream closes.
TEST_F(LiveRepositoryTest, WhenTheTranscriptionEndsThePeriodEndsBeforeTheStream) {
    bool closed = false;
    // A start value that cannot pass for the expected 0, so the check depends on the callback
    // having run its query.
    std::size_t sessionsAtClose = 99;
    subscription = repository->listen(prep()).listen(
        [](const Result<ListenEvent>&) {}, {},
        [this, &closed, &sessionsAtClose] {
            closed = true;
            // Counts the sessions without an end time. If the stream closed before the period was
            // ended, this would be 1.
            sessionsAtClose = static_cast<std::size_t>(
                rawQuery(fileOf(QStringLiteral("velvane")),
                         QStringLiteral(
                             "SELECT COUNT(*) FROM interview_sessions WHERE ended_at IS NULL"))
                    .front()
                    .at(0)
                    .toInt64());
        });
    // listen() reaches the transcription only after some steps of its own, so the words wait until
    // someone is listening for them.
    ASSERT_TRUE(waitUntil([this] { return speech->events.hasListener(); }));
    // The line is needed: a period without one loses its row, and the count would then be 0
    // whatever the order.
    speech->say(QStringLiteral("Last words"), SpeakerLabel::interviewer);
    // The source ends of its own accord here, with no cancel from the listener.
    speech->events.close();
    ASSERT_TRUE(waitUntil([&closed] { return closed; }));
    EXPECT_EQ(sessionsAtClose, 0u);
    EXPECT_TRUE(sessions().at(0).endedAt.has_value());
}

TEST(LiveFailures, ErrorsBecomeTheFailuresOfTheTable) {
    // The AI errors are told apart by status: 401 and 403 share one fixed text, 429 has its own,
    // and 500 carries the server's message after a prefix. A refused socket loses its message,
    // while an error of no special kind ends as an unknown failure with its text.
    const std::vector<std::pair<std::exception_ptr, Failure>> table{
        {std::make_exception_ptr(SpeechToTextException(QStringLiteral("worker died"))),
         AudioFailure(QStringLiteral("worker died"))},
        {std::make_exception_ptr(loopcatch::PlatformException("start_failed", "no device")),
         AudioFailure(QStringLiteral("Could not capture system audio: no device"))},
        {std::make_exception_ptr(LlmException(401, QStringLiteral("expired"))),
         AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again."))},
        {std::make_exception_ptr(LlmException(403, QStringLiteral("no"))),
         AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again."))},
        {std::make_exception_ptr(LlmException(429, QStringLiteral("slow"))),
         QuotaFailure(QStringLiteral("The free AI limit is busy. Wait a few seconds, then click "
                                     "the question in the transcript to retry."))},
        {std::make_exception_ptr(LlmException(500, QStringLiteral("boom"))),
         ServerFailure(QStringLiteral("AI error: boom"))},
        {std::make_exception_ptr(AuthApiException(QStringLiteral("Refresh token revoked"))),
         AuthFailure(QStringLiteral("Refresh token revoked"))},
        {std::make_exception_ptr(SocketException(QStringLiteral("refused"))), NetworkFailure()},
        {std::make_exception_ptr(DocumentParseException(QStringLiteral("bad"))),
         UnknownFailure(QStringLiteral("DocumentParseException: bad"))},
        {std::make_exception_ptr(std::runtime_error("odd")), UnknownFailure(QStringLiteral("odd"))},
    };
    // The expected message serves as the trace, so a failing row names itself.
    for (const auto& [error, expected] : table) {
        SCOPED_TRACE(expected.message().toStdString());
        EXPECT_EQ(liveFailureOf(error), expected);
    }
}

}  // namespace
}  // namespace tandiq::test
