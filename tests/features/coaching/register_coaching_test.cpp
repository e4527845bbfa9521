/*
 * Builds the coaching objects through the service locator and drives them as the application does,
 * from start-up control to detail page. The tests register the services coaching depends on, let
 * registerCoaching add its own, and then use the control to start, hold or leave the queue. Work
 * is started detached and observed by waiting on stored rows and published state. A test that ran
 * the queue leaves the account at its end, and TearDown closes what was built before the database
 * goes.
 */
#include <gmock/gmock.h>

#include "app/di/register_coaching.h"
#include "app/startup/account_controls.h"
#include "coaching_queue_fakes.h"
#include "coaching_repository_fixture.h"
#include "core/async/clock.h"
#include "core/async/detach.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_scope.h"
#include "features/live_assist/live_fakes.h"
#include "features/live_assist/live_holder.h"
#include "features/live_assist/presentation/review_notice_cubit.h"
#include "features/practice/qstring_printer.h"
#include "support/damaged_database_files.h"
#include "support/fake_clock.h"
#include "support/reported_exceptions.h"

namespace tandiq::test {
namespace {

// Coaching as the locator builds it over a real database; start-up reaches
// the queue through its control.
class RegisterCoachingTest : public CoachingRepositoryTest {
protected:
    // The locator builds its own repository from these services, so the one made by the base
    // fixture is not used by the queue. It also gets a timer-based sleeper in place of the
    // counting one.
    void SetUp() override {
        CoachingRepositoryTest::SetUp();
        live = liveHolderOver(std::make_shared<FakeLiveRepository>(),
                              std::make_shared<FakeHotkeys>(), std::make_shared<CountingGuard>());
        locator.registerSingleton<AppDatabase>(db);
        locator.registerSingleton<SpeechToTextService>(speech);
        locator.registerSingleton<LlmService>(llm);
        locator.registerSingleton<VoiceProfile>(voice);
        locator.registerSingleton<AuthService>(auth);
        locator.registerSingleton<LiveAssistCubit>(live);
        locator.registerSingleton<ReviewNoticeCubit>(notice);
        locator.registerSingleton<Clock>(clock);
        locator.registerSingleton<Sleeper>(std::make_shared<TimerSleeper>());
        registerCoaching(locator);
    }
    void TearDown() override {
        // Asking the locator for the queue would build it just to close it, so a test that never
        // used it is left alone. The queue and the live screen close before the base fixture takes
        // the database down.
        if (locator.isBuilt<CoachingCubit>()) {
            runTask(locator.get<CoachingCubit>()->close());
        }
        runTask(live->close());
        CoachingRepositoryTest::TearDown();
    }

    ServiceLocator locator;
    // An hour after the fixture's sessions begin.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(
        Clock::TimePoint(std::chrono::seconds(at(3600).toSecsSinceEpoch())));
    std::shared_ptr<FakeAuthService> auth = std::make_shared<FakeAuthService>();
    std::shared_ptr<LiveAssistCubit> live;
    std::shared_ptr<ReviewNoticeCubit> notice = ReviewNoticeCubit::create();
};

TEST_F(RegisterCoachingTest, OneRepositoryAndQueueAndAHolderPerPage) {
    // The repository and the queue are shared objects, while each request for a page holder gives
    // a new one, so two open pages do not overwrite each other's state.
    EXPECT_EQ(locator.get<CoachingRepository>(), locator.get<CoachingRepository>());
    EXPECT_EQ(locator.get<CoachingCubit>(), locator.get<CoachingCubit>());
    EXPECT_NE(locator.get<SessionCoachingCubit>(), locator.get<SessionCoachingCubit>());
    // The nine services registered in SetUp plus five that registerCoaching adds. Registering
    // another one changes this sum.
    EXPECT_EQ(locator.resolveAll(), 9u + 5u);
}

TEST_F(RegisterCoachingTest, TheAccountHookRunsTheQueueAndPracticeModeHoldsIt) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(id, QStringLiteral("What is Kafka?"), 0);
    spoke(id, QStringLiteral("a distributed log"), 5);
    const std::shared_ptr<CoachingControl> control = locator.get<CoachingControl>();
    // Awaited, so the hold is in force before the restart; the other order could let a request
    // slip out.
    runTask(control->hold(true));
    detach(control->restart());
    // Gives a queue that ignored the hold the chance to send its request before the check that
    // there is none.
    processPostedEvents(20);
    EXPECT_THAT(llm->requests, ::testing::IsEmpty());

    detach(control->hold(false));
    ASSERT_TRUE(waitUntil([this, id] { return status(id) == QStringLiteral("done"); }));
    const std::shared_ptr<CoachingCubit> queue = locator.get<CoachingCubit>();
    // The row says "done" before the queue has necessarily published its result, so the state is
    // waited for separately.
    ASSERT_TRUE(waitUntil([queue] { return queue->state().finished.has_value(); }));
    EXPECT_EQ(queue->state().finished->sessionId, id);
    // The live screen's notice follows the queue.
    ASSERT_TRUE(waitUntil([this, id] { return notice->state().finishedSessionId == id; }));
    EXPECT_FALSE(notice->state().reviewing);

    // The page loads from the database, so it shows the review although it was created after the
    // job had finished.
    const std::shared_ptr<SessionCoachingCubit> page = locator.get<SessionCoachingCubit>();
    runTask(page->load(id));
    ASSERT_TRUE(page->state().coaching.has_value());
    EXPECT_EQ(page->state().coaching->reviews.size(), 1u);
    runTask(control->leaveAccount());
}

// Opening the account, the queue ends the sessions begun before then and left
// open, by the locator's clock: one begun after it stays open.
TEST_F(RegisterCoachingTest, TheQueueEndsTheSessionsLeftOpenByTheLocatorsClock) {
    // Begins at 0, an hour before the clock's 3600, and its last line is at 30; the later session
    // begins at 7200, an hour after the clock.
    const qint64 earlier = addSession({.recorded = false, .ended = false});
    hear(earlier, QStringLiteral("an earlier line"), 30);
    const qint64 later = addSession({.recorded = false, .ended = false, .startedAt = 7200});
    hear(later, QStringLiteral("a later line"), 7230);
    detach(locator.get<CoachingControl>()->restart());
    ASSERT_TRUE(waitUntil([this, earlier] { return session(earlier).endedAt.has_value(); }));
    // The end is the time of the last line, 30 seconds, not the clock's 3600.
    EXPECT_EQ(session(earlier).endedAt, at(30));
    // Read after the earlier session was ended, so the queue has shown that it closes open
    // sessions and still left this one.
    EXPECT_EQ(session(later).endedAt, std::nullopt);
    runTask(locator.get<CoachingControl>()->leaveAccount());
}

// A detail page's scope over the real queue: it reloads the stored coaching
// whenever the queue reports on its session, shows the queue's step and
// failure of that session, and its Retry goes through the queue.
TEST_F(RegisterCoachingTest, ADetailPageFollowsTheQueueAndRetriesThroughIt) {
    const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
    ask(id, QStringLiteral("What is Kafka?"), 0);
    spoke(id, QStringLiteral("a distributed log"), 5);
    // One failure is queued, so the first request fails and the one after the retry is answered
    // normally.
    llm->failures.push_back(std::make_exception_ptr(LlmException(500, QStringLiteral("boom"))));
    const std::shared_ptr<CoachingCubit> queue = locator.get<CoachingCubit>();
    SessionCoachingScope scope(id, locator.get<SessionCoachingCubit>(), queue);
    int changes = 0;
    scope.onChange([&changes] { ++changes; });
    // The stored status, the step and the failure, each as the page shows it.
    const auto shows = [&scope](CoachStatus status, std::optional<CoachingStage> stage,
                                std::optional<QString> failure) {
        // The stored coaching is absent until the first load, so it is tested before its status is
        // read. Status, step and failure must match at the same moment; a mixture of old and new
        // values keeps the wait going.
        return waitUntil([&scope, status, stage, failure] {
            const SessionReport& report = scope.report();
            return report.coaching && report.coaching->status == status && report.stage == stage &&
                   report.failure == failure;
        });
    };
    // The queue has not been started yet, so this comes from the page's own first load, and that
    // load reports a single change.
    ASSERT_TRUE(shows(CoachStatus::coaching, std::nullopt, std::nullopt));
    EXPECT_EQ(changes, 1);

    detach(locator.get<CoachingControl>()->restart());
    ASSERT_TRUE(shows(CoachStatus::failed, std::nullopt, QStringLiteral("AI error: boom")));

    // Held before the retry, so the step 0 of 1 stays visible long enough to be seen; otherwise
    // the job could finish between two looks.
    llm->hold = true;
    scope.retry();
    ASSERT_TRUE(shows(CoachStatus::coaching, CoachingStage{id, 0, 1}, std::nullopt));

    // Taken while the job is held, so the later comparison counts only changes caused by its
    // completion.
    const int before = changes;
    llm->hold = false;
    llm->release();
    ASSERT_TRUE(shows(CoachStatus::done, std::nullopt, std::nullopt));
    EXPECT_EQ(scope.report().coaching->reviews.size(), 1u);
    // The answer has three words, and with a single review the mean is that score.
    EXPECT_EQ(scope.report().coaching->score, 3.0);
    EXPECT_GT(changes, before);
    // The page is closed before the queue leaves the account, so it no longer listens while the
    // queue shuts down.
    runTask(scope.close());
    runTask(locator.get<CoachingControl>()->leaveAccount());
}

TEST_F(RegisterCoachingTest, ADatabaseThatCannotBeReadLeavesTheQueueIdleWithNothingEscaped) {
    ASSERT_TRUE(writeFileBytes(fileOf(QStringLiteral("velvane")), garbageBytes(8192)));
    // Has to exist before the detached calls below, since it collects the exceptions that nobody
    // awaits.
    ReportedExceptions reported;
    const std::shared_ptr<CoachingControl> control = locator.get<CoachingControl>();
    // As the account hook and the practice-mode signal start them: not awaited.
    detach(control->restart());
    detach(control->hold(true));
    detach(control->hold(false));
    // The worker answers in order: once a later statement has failed, so have
    // the queue's.
    EXPECT_THROW(runTask(db->customSelect(QStringLiteral("SELECT 1"))),
                 UnreadableDatabaseException);
    // An exception that escaped a detached call may surface a little later, so the pending events
    // run before the list is checked.
    processPostedEvents(20);
    EXPECT_THAT(reported.messages, ::testing::IsEmpty());
    // Equal to a default state: no session in progress and no result is left behind by the failed
    // start.
    EXPECT_EQ(locator.get<CoachingCubit>()->state(), CoachingState{});
}

}  // namespace
}  // namespace tandiq::test
