/*
 * Stops a coaching job at chosen moments and checks what is in the database and on disk
 * afterwards, then lets a second run finish the work. Each test holds one step open with a gate in
 * a fake or a stall of the database, waits until the job has reached it, cancels, opens the gate
 * and lets everything settle. Only after settling does the absence of a row prove anything. Most
 * tests end in expectResumesToDone, which also shows that no work was counted twice.
 */
#include <gmock/gmock.h>

#include "coaching_repository_fixture.h"
#include "features/practice/qstring_printer.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A job stopped at any point has written nothing after the stop, keeps its
// stored status, and the next run resumes from it to "done".
class CoachingStopTest : public CoachingRepositoryTest {
protected:
    // Starts from the very beginning, with a file to transcribe. The utterance lies at 12 to 14
    // seconds, after the question at 10, so it becomes the answer to it.
    qint64 recorded() {
        const qint64 id = addSession();
        ask(id, QStringLiteral("What is Kafka?"), 10);
        speech->utterances = {
            SttUtterance{QStringLiteral("a distributed log"), 12, 14, std::nullopt}};
        return id;
    }
    // Starts behind the transcription, with the line already stored, so these tests reach the AI
    // without the recogniser.
    qint64 transcribed() {
        const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
        ask(id, QStringLiteral("What is Kafka?"), 10);
        spoke(id, QStringLiteral("a distributed log"), 12);
        return id;
    }
    // Awaiting the cancel is not enough to check that nothing was written, as steps sent earlier
    // may still be under way; settling gives them time to land.
    void stop(const std::shared_ptr<Run>& run) {
        runTask(run->subscription.cancel());
        settle();
    }
    // Lets every step already sent finish.
    void settle() {
        // The first round lets pending callbacks send their statements, the read returns after the
        // statements queued before it, and the second round delivers their results to whoever
        // waits for them.
        processPostedEvents(20);
        runTask(db->select(db->interviewSessions()));
        processPostedEvents(20);
    }
    // Fits sessions with one answered question scoring below 7, since it expects exactly one
    // topic. "a distributed log" has three words and qualifies.
    void expectResumesToDone(qint64 id) {
        const auto events = runToEnd(id);
        EXPECT_EQ(failureOf(events), std::nullopt);
        EXPECT_EQ(status(id), QStringLiteral("done"));
        EXPECT_EQ(reviews(id).size(), 1u);
        EXPECT_EQ(session(id).recordingPath, std::nullopt);
        const auto topics = runTask(db->select(db->improveTopics()));
        // Indexing an empty list would be undefined, so the size is asserted first; a failure here
        // leaves this helper, not the calling test.
        ASSERT_EQ(topics.size(), 1u);
        // An attempt is counted when a batch is stored. If the stopped run had stored its part as
        // well, this would be 2.
        EXPECT_EQ(topics[0].attempts, 1);
    }
};

TEST_F(CoachingStopTest, StoppedWhileTranscribingKeepsTheRecordingAndTheEarlierLines) {
    const qint64 id = recorded();
    // Plays the part of a line left by a previous attempt. It may be replaced only once a new
    // transcription is complete.
    spoke(id, QStringLiteral("an earlier try"), 11);
    const QString path = *session(id).recordingPath;
    speech->holdFlush = true;
    const auto run = start(id);
    // At the flush request the recogniser is still holding its result back, so the job is in the
    // middle of transcribing.
    ASSERT_TRUE(waitUntil([this] { return speech->flushRequests == 1; }));
    stop(run);

    EXPECT_THAT(progressOf(run->events), ElementsAre(CoachingProgress(CoachingStage{id, 0, 0})));
    EXPECT_EQ(status(id), QStringLiteral("transcribing"));
    EXPECT_EQ(session(id).recordingPath, path);
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(yourLines(id).size(), 1u);
    EXPECT_EQ(yourLines(id)[0].content, QStringLiteral("an earlier try"));
    // At least one, as the number of cancels the job sends is not part of the rule; that the
    // recogniser is stopped at all is.
    EXPECT_GE(speech->cancels, 1);

    // Must be lifted before the second run, which would otherwise wait at the same flush for good.
    speech->holdFlush = false;
    expectResumesToDone(id);
    EXPECT_EQ(speech->started, 2);
    EXPECT_FALSE(QFile::exists(path));
    // Still one line: the new transcription took the place of the earlier one instead of being
    // added to it.
    ASSERT_EQ(yourLines(id).size(), 1u);
    EXPECT_EQ(yourLines(id)[0].content, QStringLiteral("a distributed log"));
}

TEST_F(CoachingStopTest, StoppedDuringAReviewStoresNothingOfItsBatch) {
    const qint64 id = transcribed();
    llm->hold = true;
    const auto run = start(id);
    ASSERT_TRUE(waitUntil([this] { return llm->requests.size() == 1; }));
    stop(run);
    llm->release();  // the reply that comes after the stop is dropped
    settle();
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    EXPECT_THAT(reviews(id), IsEmpty());
    EXPECT_THAT(runTask(db->select(db->improveTopics())), IsEmpty());

    llm->hold = false;
    expectResumesToDone(id);
}

TEST_F(CoachingStopTest, StoppedDuringTheSummaryOnlyAsksForItAgain) {
    const qint64 id = transcribed();
    // Only the summary is held, so the review passes and is stored. The second request is then the
    // summary itself, which is why the wait is for two.
    llm->holdTask = QStringLiteral("coach_summary");
    const auto first = start(id);
    ASSERT_TRUE(waitUntil([this] { return llm->requests.size() == 2; }));
    stop(first);
    llm->release();
    settle();
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    EXPECT_EQ(reviews(id).size(), 1u);

    llm->holdTask.reset();
    expectResumesToDone(id);
    // One review request over both runs shows that the stored review was reused; the two summary
    // requests are the abandoned one and its repeat.
    EXPECT_EQ(llm->count(QStringLiteral("coach_answer")), 1);
    EXPECT_EQ(llm->count(QStringLiteral("coach_summary")), 2);
}

// A cancel that lands while a step is on its way: the next write is never sent.

TEST_F(CoachingStopTest, ACancelBeforeTheFirstStatusWriteWritesNothing) {
    const qint64 id = recorded();
    // Set up before the start, so that not even the first read can be answered before the cancel.
    DatabaseStall stall(*db);
    const auto run = start(id);  // its read of the session waits behind the stall
    runTask(run->subscription.cancel());
    stall.release();
    settle();
    EXPECT_EQ(status(id), QStringLiteral("pending"));
    EXPECT_THAT(run->events, IsEmpty());
    expectResumesToDone(id);
}

TEST_F(CoachingStopTest, ACancelBeforeTheTranscriptionStartsNone) {
    // With the voice profile wanted, the job asks for it before starting the recogniser, which
    // gives a point to stop between the two.
    const qint64 id = addSession({.voiceProfile = true});
    // The gate has to be in place before the run starts, or the voice profile would answer
    // straight away.
    voice->gate = SharedCompletion();
    const auto run = start(id);
    ASSERT_TRUE(waitUntil([this] { return voice->asked == 1; }));
    runTask(run->subscription.cancel());
    voice->gate->complete();
    settle();
    EXPECT_EQ(speech->started, 0);
    // This status was written before the voice profile was asked, so it stays although no
    // transcription ever began.
    EXPECT_EQ(status(id), QStringLiteral("transcribing"));
}

TEST_F(CoachingStopTest, ACancelBeforeTheLinesAreStoredStoresNone) {
    const qint64 id = recorded();
    const QString path = *session(id).recordingPath;
    // Holds the recogniser's own stopping, the last step before the lines are written.
    speech->cancelGate = SharedCompletion();
    const auto run = start(id);
    // Flushed: the job is stopping the recogniser, which waits.
    ASSERT_TRUE(waitUntil([this] { return speech->cancels == 1; }));
    // Not awaited, because the cancel itself may depend on the gate, which opens only in the next
    // line; waiting here could block the test.
    detach(run->subscription.cancel());
    speech->cancelGate->complete();
    settle();
    EXPECT_THAT(yourLines(id), IsEmpty());
    EXPECT_EQ(status(id), QStringLiteral("transcribing"));
    EXPECT_EQ(session(id).recordingPath, path);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(CoachingStopTest, TheLinesThePathAndTheStatusCommitBeforeTheFileGoes) {
    const qint64 id = recorded();
    const QString path = *session(id).recordingPath;
    speech->holdFlush = true;
    const auto run = start(id);
    ASSERT_TRUE(waitUntil([this] { return speech->flushRequests == 1; }));
    // Placed after the flush request, so the statements that led up to it have already run and
    // only the lines' transaction is caught.
    DatabaseStall stall(*db);
    speech->sayAll();
    // The lines' transaction is sent and waits behind the stall.
    ASSERT_TRUE(waitUntil([this] { return speech->cancels >= 1; }));
    // Gives the job time to send its transaction after the recogniser stopped. Without these
    // rounds the cancel could come first, and the test would turn into the one above, where
    // nothing is written.
    processPostedEvents(20);
    runTask(run->subscription.cancel());
    stall.release();
    settle();
    // The transaction under way completed and the file it stopped naming
    // went with it; nothing of the review ran. No session is left naming a
    // file that is gone, and no file is left that no session names.
    EXPECT_EQ(yourLines(id).size(), 1u);
    EXPECT_EQ(session(id).recordingPath, std::nullopt);
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THAT(llm->requests, IsEmpty());
    expectResumesToDone(id);
}

TEST_F(CoachingStopTest, ACancelBeforeABatchIsStoredStoresNothingOfIt) {
    const qint64 id = transcribed();
    llm->hold = true;
    const auto run = start(id);
    ASSERT_TRUE(waitUntil([this] { return llm->requests.size() == 1; }));
    // Begins while the reply is still held, so the first statement that follows the reply is the
    // one that waits.
    DatabaseStall stall(*db);
    llm->release();  // the reply arrives; the skills read waits behind the stall
    processPostedEvents(20);
    // The reply has been received and accepted by now, unlike in the test that cancels before the
    // release; its batch must still not be stored.
    runTask(run->subscription.cancel());
    stall.release();
    settle();
    EXPECT_THAT(reviews(id), IsEmpty());
    EXPECT_THAT(runTask(db->select(db->improveTopics())), IsEmpty());
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    llm->hold = false;
    expectResumesToDone(id);
}

TEST_F(CoachingStopTest, AnAccountSwitchMidJobWritesNothingIntoTheNextAccount) {
    const qint64 id = transcribed();
    const QString first = executor->name();
    const QString next = QStringLiteral("velvane_next-account");
    llm->hold = true;
    const auto run = start(id);
    ASSERT_TRUE(waitUntil([this] { return llm->requests.size() == 1; }));
    // The switch happens while the reply is open, so the job continues over a different database
    // than the one it started on.
    runTask(executor->switchTo(next));
    llm->release();
    ASSERT_TRUE(waitUntil([run] { return run->ended; }));
    // The job ends by itself with only its opening progress, 0 of 1. The switch is not reported as
    // a failure.
    EXPECT_THAT(run->events, ElementsAre(Result<CoachingProgress>(CoachingStage{id, 0, 1})));
    // These counts read the new account's database; the checks after switching back read the first
    // one, so both sides are covered.
    EXPECT_EQ(count(QStringLiteral("interview_sessions")), 0);
    EXPECT_EQ(count(QStringLiteral("answer_reviews")), 0);

    runTask(executor->switchTo(first));
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    EXPECT_THAT(reviews(id), IsEmpty());
    llm->hold = false;
    expectResumesToDone(id);
}

}  // namespace
}  // namespace tandiq::test
