/*
 * Runs whole coaching jobs on a real database with scripted speech recognition, AI and voice
 * profile, and checks the progress events, the stored rows and the requests made. A job takes a
 * session from its stored status: it transcribes the recording if needed, sends the answers to the
 * AI in batches, then asks for a summary and stores the score, the fixes and the topics to
 * improve. The stored status decides where a run starts, so tests set it to enter at a given step.
 * Other tests cover retrying, listing unfinished sessions, loading the result and ending sessions
 * that were left open.
 */
#include <gmock/gmock.h>

#include "coaching_repository_fixture.h"
#include "core/topics/topic_store.h"
#include "features/practice/qstring_printer.h"
#include "support/damaged_database_files.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a ready interview to the shared repository fixture. Its recognised lines cover the cases
// the job must tell apart: a line labelled as the candidate's, a line labelled as the
// interviewer's, an unlabelled echo of a question and an unlabelled real answer.
class CoachingJobTest : public CoachingRepositoryTest {
protected:
    // A recorded session with two questions; the recogniser hears an answer
    // to each, the interviewer's voice once and an echo of the interviewer.
    qint64 interview(SessionSpec spec = {}) {
        const qint64 id = addSession(spec);
        ask(id, QStringLiteral("What is Kafka?"), 10);
        ask(id, QStringLiteral("Why streaming?"), 60);
        hear(id, QStringLiteral("What is Kafka?"), 10);
        hear(id, QStringLiteral("Why streaming?"), 60);
        // The second line repeats the question heard at 10 s half a second later, without capitals
        // or the question mark, so the match must not depend on them. The last line has no speaker
        // either, but it repeats nothing the interviewer said and must be kept.
        speech->utterances = {
            SttUtterance{QStringLiteral("It is a log"), 12.3454, 15.0, SpeakerLabel::you},
            SttUtterance{QStringLiteral("what is kafka"), 10.5, 11.0, std::nullopt},
            SttUtterance{QStringLiteral("Next question"), 50, 51, SpeakerLabel::interviewer},
            SttUtterance{QStringLiteral("Because events never stop arriving ever"), 62, 66,
                         std::nullopt},
        };
        return id;
    }
};

// Covers finished statuses, no status at all, a word that is not a known status and an id with no
// session. None may start the recogniser or the AI, and the stored status must stay as it was.
TEST_F(CoachingJobTest, SessionsWithNothingToDoEmitNothing) {
    const std::vector<std::optional<QString>> statuses{
        QStringLiteral("done"), QStringLiteral("failed"), QStringLiteral("noMic"), std::nullopt,
        QStringLiteral("reviewing")};
    for (const std::optional<QString>& stored : statuses) {
        const qint64 id = addSession({.status = stored});
        EXPECT_THAT(runToEnd(id), IsEmpty()) << stored.value_or("null").toStdString();
        EXPECT_EQ(session(id).coachStatus, stored);
    }
    EXPECT_THAT(runToEnd(999), IsEmpty());
    EXPECT_EQ(speech->started, 0);
    EXPECT_THAT(llm->requests, IsEmpty());
}

// Follows one session through every step. The first stage reports a total of 0 because the answers
// are not known until the transcription is done; then it goes from 0 of 2 to 2 of 2, and ends with
// the mean of the scores 4 and 6, which is 5.0.
TEST_F(CoachingJobTest, APendingSessionIsTranscribedReviewedAndScored) {
    const qint64 id = interview({.voiceProfile = true});
    // The session asks for the voice profile and one is stored, so the recogniser must be handed a
    // match.
    voice->stored = VoiceMatch{};
    // Taken now because the finished job clears the path from the row, and the test still has to
    // look for the file.
    const QString path = *session(id).recordingPath;

    const auto events = runToEnd(id);

    EXPECT_EQ(failureOf(events), std::nullopt);
    EXPECT_THAT(progressOf(events), ElementsAre(CoachingProgress(CoachingStage{id, 0, 0}),
                                                CoachingProgress(CoachingStage{id, 0, 2}),
                                                CoachingProgress(CoachingStage{id, 2, 2}),
                                                CoachingProgress(CoachingFinished{id, 5.0})));
    EXPECT_THAT(speech->sources, ElementsAre(SttSource::file));
    EXPECT_EQ(speech->voices.size(), 1u);
    EXPECT_TRUE(speech->voices.front().has_value());
    EXPECT_EQ(speech->bytesRead, 96000);
    EXPECT_EQ(speech->flushRequests, 1);
    EXPECT_GE(speech->cancels, 1);  // the recogniser is stopped

    // The echo of the question and the interviewer's own line are not stored;
    // times are the recording's start plus the utterance's, to the millisecond.
    const std::vector<TranscriptSegment> lines = yourLines(id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].content, QStringLiteral("It is a log"));
    EXPECT_EQ(lines[1].content, QStringLiteral("Because events never stop arriving ever"));
    // The answer starts 12.3454 s into the recording, and the part below a second is lost in the
    // database.
    EXPECT_EQ(lines[0].at, at(12));  // the database keeps whole seconds

    const InterviewSession done = session(id);
    EXPECT_EQ(done.coachStatus, QStringLiteral("done"));
    // The recording goes once its lines are stored: both the path in the row and the file.
    EXPECT_EQ(done.recordingPath, std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(done.coachScore, 5.0);
    EXPECT_EQ(done.coachFixes, QStringLiteral(R"(["Go deeper","Use numbers"])"));

    const std::vector<AnswerReviewRow> stored = reviews(id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].question, QStringLiteral("What is Kafka?"));
    EXPECT_EQ(stored[0].spoken, QStringLiteral("It is a log"));
    EXPECT_EQ(stored[0].score, 4);
    EXPECT_EQ(stored[0].missed, QStringLiteral(R"(["depth"])"));
    EXPECT_EQ(stored[1].score, 6);
    // Both answers fit in one batch, so a single request returns both reviews.
    ASSERT_EQ(llm->count(QStringLiteral("coach_answer")), 1);
    EXPECT_EQ(llm->count(QStringLiteral("coach_summary")), 1);
    // The summary is the last request. It gets the missed points of all the reviews in order, and
    // a point missed twice is listed twice.
    EXPECT_EQ(llm->requests.back().context, QStringLiteral(R"({"missed":["depth","depth"]})"));

    // Weak answers' topics go to the topics to improve, from live coaching.
    const std::vector<ImproveTopicRow> topics = runTask(db->select(db->improveTopics()));
    // The topic is kept as one row whose `attempts` grows, not as a row for each answer.
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].name, QStringLiteral("kafka"));
    EXPECT_EQ(topics[0].source, QStringLiteral("live"));
    EXPECT_EQ(topics[0].attempts, 2);
    EXPECT_EQ(topics[0].sourceSessionId, id);
    EXPECT_EQ(topics[0].lastSeenAt, at(600));  // the session's end
}

// The AI names the topic "k8s" in the category "technical", while the profile has "Kubernetes"
// under "tools". The profile's name and category must win, so that one skill is not recorded under
// two spellings.
TEST_F(CoachingJobTest, TopicsAreRecordedUnderTheProfilesSpellingAndTheProfileIsSent) {
    runTask(db->upsert(
        db->contextDocuments(),
        ContextDocumentsCompanion::insert(
            QStringLiteral("resume_skills"), QStringLiteral("resume_skills"),
            QStringLiteral(R"({"skills":[{"name":"Kubernetes","category":"tools"}]})"), at(0))));
    // The spaces around the number are there to be trimmed: the request must say "Years of
    // experience: 7".
    runTask(db->upsert(db->contextDocuments(),
                       ContextDocumentsCompanion::insert(QStringLiteral("experience_years"),
                                                         QStringLiteral("experience_years"),
                                                         QStringLiteral(" 7 "), at(0))));
    // With the status "coaching" the job starts at the reviews, so the candidate's lines are put
    // in by hand and no recording is needed.
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(id, QStringLiteral("How do you deploy?"), 0);
    spoke(id, QStringLiteral("with helm"), 5);
    ask(id, QStringLiteral("Anything else?"), 60);
    spoke(id, QStringLiteral("no"), 65);
    // The summary has a reply format of its own, so the task is checked first. The other reply
    // holds one review for each of the two answers, in the order they were given.
    llm->reply = [](const QString& task, const QString&) {
        if (task == QStringLiteral("coach_summary")) {
            return QStringLiteral(R"({"fixes": []})");
        }
        return QStringLiteral(R"({"reviews": [{"score": 3, "missed": ["rollbacks"],)"
                              R"( "topics": [{"name": "k8s", "category": "technical"}]},)"
                              R"( {"score": 4, "topics": []}]})");
    };
    runToEnd(id);
    // The \n in this raw string is a backslash and an n, which is how a line break looks inside
    // the JSON that is sent.
    EXPECT_TRUE(llm->requests[0].context.startsWith(
        QStringLiteral(R"({"profile":"Years of experience: 7\n\nSkills:\n- tools: Kubernetes)")))
        << llm->requests[0].context.toStdString();
    const std::vector<ImproveTopicRow> topics = runTask(db->select(db->improveTopics()));
    // Only the first review names a topic, so the second answer adds no row.
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].name, QStringLiteral("Kubernetes"));
    EXPECT_EQ(topics[0].category, QStringLiteral("tools"));
    // The reason comes from what the review says was missed, and the score from that same review.
    EXPECT_EQ(topics[0].reason, QStringLiteral("rollbacks"));
    EXPECT_EQ(topics[0].latestScore, 3);
}

TEST_F(CoachingJobTest, AMissingRecordingFailsTheSession) {
    const qint64 id = addSession();
    // The row still names the file, so the job finds out only when it comes to read it: the first
    // stage is reported before the failure.
    QFile::remove(*session(id).recordingPath);
    const auto events = runToEnd(id);
    EXPECT_THAT(progressOf(events), ElementsAre(CoachingProgress(CoachingStage{id, 0, 0})));
    EXPECT_EQ(failureOf(events), QStringLiteral("The mic recording is missing."));
    EXPECT_EQ(status(id), QStringLiteral("failed"));
}

// The recording may be dropped only after its lines are stored. As it is still there, retry sends
// the session back to "pending" to be transcribed again, not on to the reviews.
TEST_F(CoachingJobTest, ARecogniserErrorFailsTheSessionAndKeepsTheRecording) {
    const qint64 id = addSession();
    const QString path = *session(id).recordingPath;
    speech->failWith = QStringLiteral("The speech model could not be loaded.");
    const auto events = runToEnd(id);
    EXPECT_EQ(failureOf(events), QStringLiteral("The speech model could not be loaded."));
    EXPECT_EQ(status(id), QStringLiteral("failed"));
    EXPECT_TRUE(QFile::exists(path));
    runTask(repository->retry(id));
    EXPECT_EQ(status(id), QStringLiteral("pending"));
}

// The lines were already taken during the session, so the job goes straight to the reviews and the
// recogniser is not started.
TEST_F(CoachingJobTest, LiveLinesSkipTheTranscription) {
    const qint64 id = addSession({.status = QStringLiteral("liveLines"), .recorded = false});
    ask(id, QStringLiteral("Tell me about you"), 0);
    spoke(id, QStringLiteral("I build data pipelines for a living"), 5);
    const auto events = runToEnd(id);
    EXPECT_EQ(failureOf(events), std::nullopt);
    EXPECT_EQ(speech->started, 0);
    EXPECT_EQ(status(id), QStringLiteral("done"));
    EXPECT_EQ(reviews(id).size(), 1u);
}

// The status "transcribing" is what a run that stopped midway leaves behind. The next run starts
// the transcription over and must first drop the candidate's older line: two lines are expected,
// and three would mean that the old one stayed.
TEST_F(CoachingJobTest, TranscribingAgainReplacesTheCandidatesLines) {
    const qint64 id = interview();
    spoke(id, QStringLiteral("an older try"), 20);
    runTask(db->update(
        db->interviewSessions(),
        [] {
            InterviewSessionsCompanion c;
            c.coachStatus = std::optional<QString>(QStringLiteral("transcribing"));
            return c;
        }(),
        where(QStringLiteral("id = ?"), {id})));
    runToEnd(id);
    EXPECT_EQ(yourLines(id).size(), 2u);
}

// Question 1 has no answer, so the first batch ends after question 0 and the next one holds
// questions 2, 3 and 4: two requests for five questions. The unanswered question still gets a row,
// so that the stored reviews keep the order of the interview.
TEST_F(CoachingJobTest, BatchesStopBeforeAnEmptyAnswerWhichIsStoredWithoutReview) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    for (int i = 0; i < 5; ++i) {
        ask(id, QStringLiteral("Question %1?").arg(i), i * 60);
        if (i != 1) {
            spoke(id, QStringLiteral("answer number %1").arg(i), i * 60 + 5);
        }
    }
    const auto events = runToEnd(id);
    // The count goes from 1 to 5 because the unanswered question is passed without an event of its
    // own and is counted with the batch after it.
    EXPECT_THAT(progressOf(events), ElementsAre(CoachingProgress(CoachingStage{id, 0, 5}),
                                                CoachingProgress(CoachingStage{id, 1, 5}),
                                                CoachingProgress(CoachingStage{id, 5, 5}),
                                                CoachingProgress(CoachingFinished{id, 3.0})));
    ASSERT_EQ(llm->count(QStringLiteral("coach_answer")), 2);
    EXPECT_TRUE(llm->requests[0].context.contains(QStringLiteral("Question 0?")));
    EXPECT_FALSE(llm->requests[0].context.contains(QStringLiteral("Question 1?")));
    EXPECT_TRUE(llm->requests[1].context.contains(QStringLiteral("Question 4?")));
    const std::vector<AnswerReviewRow> stored = reviews(id);
    ASSERT_EQ(stored.size(), 5u);
    // No score is what marks a question without a review; the text and the lists are stored empty
    // instead of null.
    EXPECT_EQ(stored[1].score, std::nullopt);
    EXPECT_EQ(stored[1].spoken, QString());
    EXPECT_EQ(stored[1].good, QStringLiteral("[]"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stored[i].position, i);
    }
}

// Seven answers make batches of 3, 3 and 1. Each batch is stored as soon as it is reviewed, so a
// failure in the second loses only that one, and the next run goes on from answer 3.
TEST_F(CoachingJobTest, SevenAnswersGoInBatchesOfThreeAndAResumeStartsAtTheFirstUnreviewed) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    for (int i = 0; i < 7; ++i) {
        ask(id, QStringLiteral("Question %1?").arg(i), i * 60);
        spoke(id, QStringLiteral("answer %1").arg(i), i * 60 + 5);
    }
    // First run: the first batch is stored, the second fails.
    llm->reply = [this](const QString& task, const QString& context) {
        // The request is recorded before the reply is asked for, so a count of 2 means that the
        // second batch is the one being answered.
        if (llm->count(QStringLiteral("coach_answer")) == 2) {
            throw LlmException(500, QStringLiteral("boom"));
        }
        return defaultReply(task, context);
    };
    const auto first = runToEnd(id);
    EXPECT_EQ(failureOf(first), QStringLiteral("AI error: boom"));
    EXPECT_EQ(status(id), QStringLiteral("failed"));
    EXPECT_EQ(reviews(id).size(), 3u);

    runTask(repository->retry(id));
    // Without a recording, retry returns the session to the reviews.
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    llm->reply = defaultReply;
    const auto second = runToEnd(id);
    // The first event already says 3 of 7, for the batch stored by the failed run; the rest adds 3
    // and then 1.
    EXPECT_THAT(progressOf(second), ElementsAre(CoachingProgress(CoachingStage{id, 3, 7}),
                                                CoachingProgress(CoachingStage{id, 6, 7}),
                                                CoachingProgress(CoachingStage{id, 7, 7}),
                                                CoachingProgress(CoachingFinished{id, 2.0})));
    EXPECT_EQ(reviews(id).size(), 7u);
}

// Three answers are allowed by number but not by length: 3 times 4300 characters is 12900, over
// the limit of 11800 checked below, while two make 8600. So the first request carries Q0 and Q1,
// and the second Q2.
TEST_F(CoachingJobTest, TooLongABatchSendsFewerAnswers) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    const QString long4k = QString(4300, u'x');
    for (int i = 0; i < 3; ++i) {
        ask(id, QStringLiteral("Q%1").arg(i), i * 60);
        spoke(id, long4k, i * 60 + 5);
    }
    runToEnd(id);
    ASSERT_EQ(llm->count(QStringLiteral("coach_answer")), 2);
    // The quotes are part of the search, so it finds the question as a whole JSON string.
    EXPECT_TRUE(llm->requests[0].context.contains(QStringLiteral("\"Q1\"")));
    EXPECT_FALSE(llm->requests[0].context.contains(QStringLiteral("\"Q2\"")));
    EXPECT_LE(llm->requests[0].context.size(), 11800);
    EXPECT_EQ(reviews(id).size(), 3u);
}

// A session can finish without a single AI request, not even for the summary. With no questions
// there is no score and the fixes are an empty list; with a question but no answer, the question
// still gets its row.
TEST_F(CoachingJobTest, WithoutQuestionsOrAnswersNoAiIsAsked) {
    const qint64 none = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    runToEnd(none);
    EXPECT_EQ(status(none), QStringLiteral("done"));
    EXPECT_EQ(session(none).coachScore, std::nullopt);
    EXPECT_EQ(session(none).coachFixes, QStringLiteral("[]"));

    const qint64 silent = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(silent, QStringLiteral("Anyone there?"), 0);
    runToEnd(silent);
    EXPECT_EQ(status(silent), QStringLiteral("done"));
    EXPECT_EQ(reviews(silent).size(), 1u);
    EXPECT_THAT(llm->requests, IsEmpty());
}

// The reply is valid JSON but holds two reviews for one answer, so they cannot be matched up. The
// batch is then refused whole, since storing part of it would make the next run skip an answer
// that has no proper review.
TEST_F(CoachingJobTest, AnUnreadableReviewFailsAndStoresNothingOfItsBatch) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(id, QStringLiteral("Q?"), 0);
    spoke(id, QStringLiteral("an answer"), 5);
    llm->reply = [](const QString&, const QString&) {
        return QStringLiteral(R"({"reviews": [{"score": 5}, {"score": 6}]})");
    };
    const auto events = runToEnd(id);
    EXPECT_EQ(failureOf(events),
              QStringLiteral("The AI sent a review we could not read. Press Retry."));
    EXPECT_EQ(status(id), QStringLiteral("failed"));
    EXPECT_THAT(reviews(id), IsEmpty());
}

// The four failures are used up by the first try and three more. Each new try is preceded by a
// wait, the first of 20 seconds, which makes three waits; the fourth refusal is reported to the
// user.
TEST_F(CoachingJobTest, RateLimitsAreWaitedOutThenReported) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(id, QStringLiteral("Q?"), 0);
    spoke(id, QStringLiteral("an answer"), 5);
    for (int i = 0; i < 4; ++i) {
        llm->failures.push_back(
            std::make_exception_ptr(LlmException(429, QStringLiteral("slow down"))));
    }
    const auto events = runToEnd(id);
    EXPECT_EQ(failureOf(events),
              QStringLiteral("The free AI limit is busy. Press Retry in a minute."));
    EXPECT_EQ(sleeper->waits.size(), 3u);
    EXPECT_EQ(sleeper->waits.front(), std::chrono::seconds(20));
}

// Whether a recording is still there decides the step to return to: "pending" with one, to
// transcribe it, and "coaching" without one, as the lines are then already stored. An id with no
// session is passed over.
TEST_F(CoachingJobTest, RetryResumesFromWhatWasStored) {
    const qint64 transcribed = addSession({.status = QStringLiteral("failed"), .recorded = false});
    const qint64 recorded = addSession({.status = QStringLiteral("failed")});
    runTask(repository->retry(transcribed));
    runTask(repository->retry(recorded));
    runTask(repository->retry(4242));
    EXPECT_EQ(status(transcribed), QStringLiteral("coaching"));
    EXPECT_EQ(status(recorded), QStringLiteral("pending"));
}

// The later session is added first, so the expected order can come only from the start times, 50
// before 100, and not from the ids.
TEST_F(CoachingJobTest, UnfinishedListsThisDevicesEndedSessionsOldestFirst) {
    const qint64 later = addSession({.startedAt = 100});
    const qint64 earlier = addSession({.status = QStringLiteral("liveLines"), .startedAt = 50});
    const qint64 elsewhere = addSession({.startedAt = 10});
    // The origin is changed directly in the table to make the session another device's.
    runTask(db->customStatement(
        QStringLiteral("UPDATE interview_sessions SET origin = 'other' WHERE id = ?"),
        {elsewhere}));
    // Each of these four is left out for one reason: not ended, no microphone, done or failed.
    // They all start before the two expected sessions, so any that slipped through would come
    // first.
    addSession({.ended = false, .startedAt = 5});
    addSession({.status = QStringLiteral("noMic"), .startedAt = 6});
    addSession({.status = QStringLiteral("done"), .startedAt = 7});
    addSession({.status = QStringLiteral("failed"), .startedAt = 8});
    EXPECT_THAT(runTask(repository->unfinished()), ElementsAre(earlier, later));
}

// A stored list that cannot be parsed is read as an empty one, so a damaged column costs its own
// content and not the whole load. Here that holds for the session's fixes and for the missed
// points of the first review.
TEST_F(CoachingJobTest, LoadReadsTheStoredCoaching) {
    const qint64 id = addSession({.status = QStringLiteral("done"), .recorded = false});
    runTask(db->customStatement(QStringLiteral("UPDATE interview_sessions SET coach_score = 6.5, "
                                               "coach_fixes = 'not json' WHERE id = ?"),
                                {id}));
    AnswerReviewsCompanion reviewed =
        AnswerReviewsCompanion::insert(id, 0, QStringLiteral("Q0"), QStringLiteral("A0"));
    reviewed.score = std::optional<qint64>(7);
    reviewed.good = QStringLiteral(R"(["clear"])");
    reviewed.missed = QStringLiteral("broken");
    runTask(db->insert(db->answerReviews(), reviewed));
    // This row has no score, so it must load as a question without coaching, unlike the first,
    // which has 7.
    runTask(db->insert(db->answerReviews(),
                       AnswerReviewsCompanion::insert(id, 1, QStringLiteral("Q1"), QString())));

    const Result<std::optional<SessionCoaching>> loaded = runTask(repository->load(id));
    ASSERT_TRUE(loaded.isOk());
    ASSERT_TRUE(loaded.value().has_value());
    const SessionCoaching& coaching = *loaded.value();
    EXPECT_EQ(coaching.status, CoachStatus::done);
    EXPECT_EQ(coaching.score, 6.5);
    EXPECT_THAT(coaching.fixes, IsEmpty());
    ASSERT_EQ(coaching.reviews.size(), 2u);
    EXPECT_EQ(coaching.reviews[0].coaching,
              (AnswerCoaching{7, {QStringLiteral("clear")}, {}, {}, {}}));
    EXPECT_EQ(coaching.reviews[1].coaching, std::nullopt);

    // The stored words are compared with their case: "Done" is not "done". A status that is not
    // known and an id with no session both load as a success without a value, not as a failure.
    const qint64 unknown = addSession({.status = QStringLiteral("Done")});
    EXPECT_EQ(runTask(repository->load(unknown)).value(), std::nullopt);
    EXPECT_EQ(runTask(repository->load(777)).value(), std::nullopt);
}

// A load the database refuses is a storage failure in the database's words.
TEST_F(CoachingJobTest, ALoadTheDatabaseRefusesFailsWithTheDatabasesText) {
    // The garbage is written before the load, and no session is added first, because the test
    // needs nothing from the database but its refusal.
    ASSERT_TRUE(writeFileBytes(fileOf(QStringLiteral("velvane")), garbageBytes(8192)));
    const Result<std::optional<SessionCoaching>> loaded = runTask(repository->load(1));
    ASSERT_TRUE(loaded.isFailure());
    EXPECT_EQ(loaded.failure().kind(), FailureKind::Storage);
    EXPECT_TRUE(loaded.failure().message().startsWith(QStringLiteral("The database file ")))
        << loaded.failure().message().toStdString();
}

TEST_F(CoachingJobTest, OpenPeriodsEndAsTheirEndWould) {
    // The limit between sessions left open by an earlier run and those begun since. One that
    // starts exactly at 1000 counts as current, as `current` below shows.
    const QDateTime opened = at(1000);
    // Lines and a recording: ends at its latest line and keeps the recording.
    const qint64 kept = addSession({.ended = false});
    hear(kept, QStringLiteral("first"), 30);
    hear(kept, QStringLiteral("last"), 90);
    // Lines but an empty recording: no recording kept.
    const qint64 empty = addSession({.ended = false});
    hear(empty, QStringLiteral("a line"), 40);
    // The paths are copied here because one row loses its path and the other row is removed, while
    // the files still have to be looked for.
    const QString emptyPath = *session(empty).recordingPath;
    // The file stays but holds no audio, which must count the same as having no microphone.
    QFile(emptyPath).resize(0);
    // No lines: removed with its recording.
    const qint64 silent = addSession({.ended = false});
    const QString silentPath = *session(silent).recordingPath;
    // Begun after the account opened, or elsewhere: not touched.
    const qint64 current = addSession({.ended = false, .startedAt = 1000});
    const qint64 elsewhere = addSession({.ended = false});
    hear(elsewhere, QStringLiteral("theirs"), 10);
    // This session has a line and would be ended at 10 s if the origin were not looked at.
    runTask(db->customStatement(
        QStringLiteral("UPDATE interview_sessions SET origin = 'other' WHERE id = ?"),
        {elsewhere}));

    runTask(repository->endOpenSessions(opened));

    // The end is the time of the latest line, 90 s, and not the time the account was opened.
    EXPECT_EQ(session(kept).endedAt, at(90));
    EXPECT_EQ(session(kept).coachStatus, QStringLiteral("pending"));
    EXPECT_TRUE(QFile::exists(*session(kept).recordingPath));
    EXPECT_EQ(session(empty).endedAt, at(40));
    EXPECT_EQ(session(empty).coachStatus, QStringLiteral("noMic"));
    EXPECT_EQ(session(empty).recordingPath, std::nullopt);
    EXPECT_FALSE(QFile::exists(emptyPath));
    // A session with no lines is deleted, not ended.
    EXPECT_EQ(runTask(db->selectSingleOrNull(db->interviewSessions(),
                                             where(QStringLiteral("id = ?"), {silent}))),
              std::nullopt);
    EXPECT_FALSE(QFile::exists(silentPath));
    EXPECT_EQ(session(current).endedAt, std::nullopt);
    EXPECT_EQ(session(elsewhere).endedAt, std::nullopt);
    // The recovered session is now in the queue.
    EXPECT_THAT(runTask(repository->unfinished()), ElementsAre(kept));
}

}  // namespace
}  // namespace tandiq::test
