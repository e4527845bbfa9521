/*
 * Checks when the coaching queue starts, pauses, stops and resumes its jobs, one session at a
 * time. A test fills the fake repository's list, starts a pass, feeds the running job and then
 * compares the queue's state with the calls the repository logged. Posted events have to be
 * processed after each step, since the queue reacts through the event loop. The last tests cover
 * the holder of a single session's coaching and the lookups on the queue's state.
 */
#include <gmock/gmock.h>

#include "app/di/live_assist_activity.h"
#include "coaching_queue_fakes.h"
#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_cubit.h"
#include "features/live_assist/live_fakes.h"
#include "features/live_assist/live_holder.h"
#include "features/practice/qstring_printer.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The queue over a fake data side, a real live holder over a fake live
// repository, and a sign-in the test switches.
class CoachingQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        live = liveHolderOver(liveRepository, std::make_shared<FakeHotkeys>(),
                              std::make_shared<CountingGuard>());
        // Set before the queue is created, because a live state that the queue sees can itself
        // start a pass.
        InterviewPrep prep;
        prep.noJobDescription = true;
        live->updatePrep(prep);
        queue = CoachingCubit::create(repository, auth, std::make_shared<LiveAssistActivity>(live),
                                      clock);
        states = std::make_shared<std::vector<CoachingState>>();
        // The listener holds its own reference to the list, so a late state still has somewhere to
        // go.
        queue->stream().listen(
            [list = states](const CoachingState& state) { list->push_back(state); });
    }
    void TearDown() override {
        // The queue closes first, while the live holder it follows is still open.
        runTask(queue->close());
        runTask(live->close());
    }

    // The ready event is added once the holder reports `starting`, and the last call lets the
    // queue react to `listening`. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void startListening() {
        live->start();
        ASSERT_TRUE(waitUntil([this] { return live->state().status == LiveStatus::starting; }));
        liveRepository->listening().add(ListenEvent(ListeningReady{}));
        ASSERT_TRUE(waitUntil([this] { return live->state().status == LiveStatus::listening; }));
        processPostedEvents();
    }
    void stopListening() {
        runTask(live->stop());
        processPostedEvents();
    }
    void startQueue() {
        // Detached, not awaited, so a pass whose job still waits for the test's events does not
        // hold the test up.
        detach(queue->runPending());
        processPostedEvents();
    }
    void stage(qint64 id, int done, int total) {
        // The session must have been reviewed already, otherwise at() throws.
        repository->jobs.at(id).add(CoachingStage{id, done, total});
        processPostedEvents();
    }

    std::shared_ptr<FakeCoachingRepository> repository = std::make_shared<FakeCoachingRepository>();
    std::shared_ptr<FakeAuthService> auth = std::make_shared<FakeAuthService>();
    std::shared_ptr<FakeLiveRepository> liveRepository = std::make_shared<FakeLiveRepository>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<LiveAssistCubit> live;
    std::shared_ptr<CoachingCubit> queue;
    std::shared_ptr<std::vector<CoachingState>> states;
};

TEST_F(CoachingQueueTest, RunsTheOldestFirstAndReportsItsProgress) {
    repository->queue = {4, 9};
    startQueue();
    // Only 4 has been reviewed at this point; 9 waits until 4 finishes.
    EXPECT_THAT(repository->log,
                ElementsAre(QStringLiteral("end open"), QStringLiteral("unfinished"),
                            QStringLiteral("review 4")));
    stage(4, 0, 2);
    EXPECT_EQ(queue->state(), (CoachingState{.stage = CoachingStage{4, 0, 2}}));
    repository->finish(4, 6.5);
    processPostedEvents();
    ASSERT_TRUE(repository->running(9));
    stage(9, 1, 3);
    // The result of 4 stays in the state beside the progress of 9, until the result of 9 takes its
    // place.
    EXPECT_EQ(queue->state(), (CoachingState{.stage = CoachingStage{9, 1, 3},
                                             .finished = CoachingFinished{4, 6.5}}));
    repository->finish(9);
    processPostedEvents();
    EXPECT_EQ(queue->state(), (CoachingState{.finished = CoachingFinished{9, 7.0}}));
    // The pass looks at the stored list once more after its last job, so `review 9` is not the
    // final call.
    EXPECT_EQ(repository->log.back(), QStringLiteral("unfinished"));
}

// The second start finds the account already recovered and adds no entry. Leaving and restarting
// allows one more recovery, which carries the time five minutes later.
TEST_F(CoachingQueueTest, OpenPeriodsAreEndedOncePerAccountOpenBeforeTheFirstPass) {
    startQueue();
    startQueue();
    EXPECT_EQ(repository->recoveries.size(), 1u);
    EXPECT_EQ(repository->recoveries.front(), localNow(*clock));
    clock->advance(std::chrono::minutes(5));
    runTask(queue->leaveAccount());
    runTask(queue->restart());
    ASSERT_EQ(repository->recoveries.size(), 2u);
    EXPECT_EQ(repository->recoveries.back(), localNow(*clock));
}

TEST_F(CoachingQueueTest, ListeningStopsTheJobAndIdleResumesIt) {
    repository->queue = {4};
    startQueue();
    // Gives the queue a state that is not empty, so the isEmpty check below shows that the stop
    // cleared it.
    stage(4, 0, 0);
    startListening();
    EXPECT_THAT(repository->cancelled, ElementsAre(4));
    EXPECT_TRUE(queue->state().isEmpty());
    startQueue();  // a start while listening does nothing
    EXPECT_EQ(repository->log.count(QStringLiteral("review 4")), 1);

    // Session 4 was cancelled but neither finished nor failed, so it is still in the stored list
    // and gets a second review once listening ends.
    stopListening();
    EXPECT_TRUE(repository->running(4));
    EXPECT_EQ(repository->log.count(QStringLiteral("review 4")), 2);
}

TEST_F(CoachingQueueTest, PracticeModeHoldsTheQueueUntilItEnds) {
    repository->queue = {4};
    startQueue();
    stage(4, 1, 3);
    runTask(queue->hold(true));
    EXPECT_THAT(repository->cancelled, ElementsAre(4));
    EXPECT_TRUE(queue->state().isEmpty());
    // A start during the hold is ignored, which keeps the count of reviews at one although 4 is
    // still waiting.
    startQueue();
    EXPECT_EQ(repository->log.count(QStringLiteral("review 4")), 1);

    // Releasing the hold is enough to run 4 again, without another start.
    detach(queue->hold(false));
    processPostedEvents();
    EXPECT_TRUE(repository->running(4));
}

// The failure takes 4 out of the list and ends the pass, so 9 is not reviewed although it is
// waiting. The next start finds {9} and runs it.
TEST_F(CoachingQueueTest, AFailureStopsTheQueueUntilTheNextStart) {
    repository->queue = {4, 9};
    startQueue();
    stage(4, 0, 1);
    repository->fail(4, QStringLiteral("AI error: boom"));
    processPostedEvents();
    EXPECT_EQ(queue->state(),
              (CoachingState{.failure = CoachingFailureNote{QStringLiteral("AI error: boom"), 4}}));
    EXPECT_FALSE(repository->jobs.contains(9));

    startQueue();
    EXPECT_TRUE(repository->running(9));
}

TEST_F(CoachingQueueTest, RetryWhileAnotherJobRunsComesAfterIt) {
    repository->queue = {4};
    startQueue();
    // The list becomes {4, 2}, and the running job of 4 is left alone. Session 2 gets its turn
    // when 4 finishes, with no further start.
    detach(queue->retry(2));
    processPostedEvents();
    EXPECT_TRUE(repository->running(4));
    EXPECT_FALSE(repository->jobs.contains(2));
    repository->finish(4);
    processPostedEvents();
    EXPECT_TRUE(repository->running(2));
}

TEST_F(CoachingQueueTest, RetryOfAFailedSessionRunsIt) {
    detach(queue->retry(3));
    processPostedEvents();
    // The retry is stored before the list is read, which is why this same pass finds session 3.
    EXPECT_THAT(repository->log,
                ElementsAre(QStringLiteral("retry 3"), QStringLiteral("end open"),
                            QStringLiteral("unfinished"), QStringLiteral("review 3")));
}

TEST_F(CoachingQueueTest, NobodySignedInRunsNothing) {
    auth->user.reset();
    repository->queue = {4};
    runTask(queue->runPending());
    // Not even `end open` is logged: without a user the queue makes no call to the repository.
    EXPECT_THAT(repository->log, IsEmpty());
}

// No start is called here, the pass comes from the live state alone. A second `unfinished` would
// show that the repeated status began another pass, and an entry in `cancelled` that it stopped
// the job.
TEST_F(CoachingQueueTest, ARepeatedLiveStatusChangesNothing) {
    repository->queue = {4};
    // The first live state seen starts the queue; the same status again is no change.
    live->updatePrep(live->state().prep);
    processPostedEvents();
    ASSERT_TRUE(repository->running(4));
    live->updatePrep(live->state().prep);
    processPostedEvents();
    EXPECT_EQ(repository->log.count(QStringLiteral("unfinished")), 1);
    EXPECT_TRUE(repository->cancelled.empty());
}

TEST_F(CoachingQueueTest, AnAccountSwitchStopsTheJobAndRunsTheNextAccountsQueue) {
    repository->queue = {4};
    startQueue();
    stage(4, 1, 2);
    runTask(queue->leaveAccount());
    EXPECT_THAT(repository->cancelled, ElementsAre(4));
    EXPECT_EQ(queue->state().stage, (CoachingStage{4, 1, 2}));  // emptied by the restart
    // Between leaving and restarting a start does nothing, although 4 is still in the list.
    startQueue();
    EXPECT_EQ(repository->log.count(QStringLiteral("review 4")), 1);

    // Swapping the list plays the next account's stored sessions; the restart then reads {7}.
    repository->queue = {7};
    detach(queue->restart());
    processPostedEvents();
    EXPECT_TRUE(states->size() >= 2);
    EXPECT_TRUE(repository->running(7));
    EXPECT_EQ(queue->state(), CoachingState{});
}

TEST_F(CoachingQueueTest, SessionCoachingLoadsTheStoredCoaching) {
    const std::shared_ptr<SessionCoachingCubit> holder = SessionCoachingCubit::create(repository);
    repository->stored =
        std::optional<SessionCoaching>(SessionCoaching{.status = CoachStatus::done});
    runTask(holder->load(5));
    EXPECT_EQ(holder->state().coaching->status, CoachStatus::done);
    EXPECT_EQ(holder->state().error, std::nullopt);

    repository->stored = StorageFailure(QStringLiteral("disk gone"));
    runTask(holder->load(5));
    // Comparing the whole state also shows that the failure dropped the coaching loaded before it.
    EXPECT_EQ(holder->state(), (SessionCoachingState{.error = QStringLiteral("disk gone")}));

    repository->stored = std::optional<SessionCoaching>();
    runTask(holder->close());
    // After close the load still reaches the repository, hence three entries in `loads`, but its
    // result no longer changes the state: the earlier error stays.
    runTask(holder->load(5));
    EXPECT_EQ(holder->state().error, QStringLiteral("disk gone"));
    EXPECT_THAT(repository->loads, ElementsAre(5, 5, 5));
}

// Each field names a different session: 1 is running, 2 finished and 3 failed. stageOf and
// failureOf answer only for their own session, while concerns accepts a match in any of the three.
TEST(CoachingStateTest, SaysWhichSessionItConcerns) {
    const CoachingState state{.stage = CoachingStage{1, 0, 2},
                              .finished = CoachingFinished{2, 7.0},
                              .failure = CoachingFailureNote{QStringLiteral("x"), 3}};
    EXPECT_EQ(state.stageOf(1), (CoachingStage{1, 0, 2}));
    EXPECT_EQ(state.stageOf(2), std::nullopt);
    EXPECT_EQ(state.failureOf(3), QStringLiteral("x"));
    EXPECT_EQ(state.failureOf(1), std::nullopt);
    EXPECT_TRUE(state.concerns(1) && state.concerns(2) && state.concerns(3));
    EXPECT_FALSE(state.concerns(4));
    EXPECT_TRUE(CoachingState{}.isEmpty());
}

}  // namespace
}  // namespace tandiq::test
