/*
 * Drives a SyncService with a fake remote, clock and lifecycle, and judges it by what reached the
 * remote, the database and the log. Time moves only when a test advances the clock, and the posted
 * events must then be processed before the service's coroutines react, so the tests alternate the
 * two. Closing the remote's gate holds a run at the network, which lets a test stop, write or time
 * out in the middle of it. Upper and lower time limits are checked 1 ms or 1 s apart.
 */
#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "core/sync/sync_service.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "sync_fixture.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

class FakeAppLifecycle final : public AppLifecycle {
public:
    Stream<AppLifecycleState> changes() override { return controller.stream(); }
    StreamController<AppLifecycleState> controller =
        StreamController<AppLifecycleState>::broadcast();
};

class SyncServiceTest : public SyncDatabaseTest {
protected:
    void SetUp() override {
        SyncDatabaseTest::SetUp();
        remote = std::make_shared<FakeSyncRemote>();
        service =
            SyncService::create(db, remote, clock, std::make_shared<FakeSleeper>(clock), lifecycle,
                                [this](const QString& line) { log.push_back(line); });
    }
    void TearDown() override {
        // A test may end with a run still held at the gate, so it is opened before stop(). Other
        // tests have completed it already, so a second complete() must do no harm.
        if (remote->gate) {
            remote->gate->complete();
        }
        // The stop time-out runs on the fake clock, so stop() is started without waiting and the
        // clock is then moved past the limit. Waiting for it directly could hang with a run still
        // in flight.
        Running stopping = begin(service->stop());
        clock->advance(SyncService::kStopWait);
        ASSERT_TRUE(waitUntil([&] { return *stopping; }));
        SyncDatabaseTest::TearDown();
    }

    using Running = std::shared_ptr<bool>;
    // Starts a task that the test does not wait for; the flag turns true at its end.
    static Running begin(QCoro::Task<> task) {
        auto finished = std::make_shared<bool>(false);
        // The lambda captures nothing and takes both values as parameters. Parameters are kept in
        // the coroutine frame, while captures would die with the temporary closure at the end of
        // this statement.
        detach([](QCoro::Task<> running, Running done) -> QCoro::Task<> {
            co_await std::move(running);
            *done = true;
        }(std::move(task), finished));
        return finished;
    }

    // A local write through a raw statement, announced as the table layer does.
    void write(const QString& kind) {
        // REPLACE lets a test write the same kind twice. Processing the events afterwards lets the
        // service see the change at the current fake time, from which its 3 s delay counts.
        exec("INSERT OR REPLACE INTO context_documents VALUES (?, 'n', 'c', 1)", {kind});
        db->markTablesUpdated({&db->contextDocuments()});
        processPostedEvents();
    }
    // Leaves the service running with its first run done, so later counts start from one pull.
    void startAndSettle() {
        runTask(service->start(0ms));
        ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    }
    // A run counts as soon as it asks for changes, so held and failed runs are included; a
    // push-only run adds nothing.
    std::size_t pulls() const { return remote->pullCursors.size(); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakeSyncRemote> remote;
    std::shared_ptr<SyncService> service;
    std::vector<QString> log;
};

TEST_F(SyncServiceTest, StartWithoutASessionSchedulesNothing) {
    remote->currentAccount.reset();
    runTask(service->start(10s));
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(clock->pendingSleeps(), 0u);
    runTask(service->syncNow());
    write("notes");
    // Longer than both the 3 s change delay and the 60 s period, so a timer left behind would have
    // fired by now.
    clock->advance(120s);
    processPostedEvents();
    EXPECT_EQ(pulls(), 0u);
    EXPECT_TRUE(remote->pushes.empty());
}

TEST_F(SyncServiceTest, StartWaitsForTheFirstRunAtMostTheGivenTime) {
    remote->gate = SharedCompletion();
    // The copy shares its state with the gate in the remote, so completing it releases the held
    // run.
    SharedCompletion network = *remote->gate;
    Running started = begin(service->start(10s));
    processPostedEvents();
    EXPECT_FALSE(*started);
    clock->advance(9999ms);
    processPostedEvents();
    EXPECT_FALSE(*started);
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return *started; }));
    // The run goes on after the time-out.
    EXPECT_TRUE(service->hasRunInFlight());
    network.complete();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));

    remote->gate = SharedCompletion();
    // With a zero wait, start() must finish before begin() returns, without an event being
    // processed and with the gate still closed.
    EXPECT_TRUE(*begin(service->start(0ms)));
    remote->gate->complete();
}

// The writes fall at 0, 1, 2, 3 and 4 s. Each one restarts the delay, so the push is due at 7 s,
// not at 3 s.
TEST_F(SyncServiceTest, FiveWritesOneSecondApartGiveOnePushOnlyRunThreeSecondsAfterTheLast) {
    startAndSettle();
    const std::size_t pullsBefore = pulls();
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            clock->advance(1s);
        }
        write(QStringLiteral("doc%1").arg(i));
    }
    clock->advance(2999ms);
    processPostedEvents();
    EXPECT_TRUE(remote->pushes.empty());
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return remote->pushes.size() == 1; }));
    EXPECT_EQ(remote->pushes[0].size(), 5u);
    EXPECT_EQ(pulls(), pullsBefore);
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    // This brings the clock to 17 s, short of the periodic run at 60 s, so a second push could
    // only come from a leftover change timer.
    clock->advance(10s);
    processPostedEvents();
    EXPECT_EQ(remote->pushes.size(), 1u);
}

TEST_F(SyncServiceTest, ChangeTimerFiringDuringARunJoinsIt) {
    startAndSettle();
    remote->gate = SharedCompletion();
    SharedCompletion network = *remote->gate;
    detach(service->syncNow());  // a full run, held at the network
    processPostedEvents();
    write("notes");
    clock->advance(3s);
    processPostedEvents();
    EXPECT_EQ(pulls(), 2u);  // the change did not start a run of its own
    network.complete();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    // One push means that the write made while the run was held was sent, and sent once.
    EXPECT_EQ(remote->pushes.size(), 1u);
}

TEST_F(SyncServiceTest, StopReturnsAfterFiveSecondsAndTheStaleRunWritesNothing) {
    startAndSettle();
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "c"}, {"updated_at", 1}}, 1));
    remote->gate = SharedCompletion();
    SharedCompletion network = *remote->gate;
    detach(service->syncNow());
    processPostedEvents();
    Running stopped = begin(service->stop());
    clock->advance(4999ms);
    processPostedEvents();
    EXPECT_FALSE(*stopped);
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return *stopped; }));
    network.complete();
    // Nothing is expected to happen, so there is no condition to wait for; the stale run gets
    // ample turns to reach its writes instead.
    processPostedEvents(20);
    EXPECT_EQ(count("context_documents"), 0);
    EXPECT_EQ(integer("SELECT cursor FROM sync_state"), 0);
}

TEST_F(SyncServiceTest, ReturnToTheForegroundSyncsOnlyWhileRunning) {
    lifecycle->controller.add(AppLifecycleState::resumed);
    processPostedEvents();
    EXPECT_EQ(pulls(), 0u);
    startAndSettle();
    lifecycle->controller.add(AppLifecycleState::inactive);
    processPostedEvents();
    EXPECT_EQ(pulls(), 1u);
    lifecycle->controller.add(AppLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return pulls() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    // No run is in flight, so stop() ends without the clock moving and can be waited for directly.
    runTask(service->stop());
    lifecycle->controller.add(AppLifecycleState::resumed);
    processPostedEvents();
    EXPECT_EQ(pulls(), 2u);
}

TEST_F(SyncServiceTest, FailedRunLogsOneLineAndThePeriodicTimerTriesAgain) {
    remote->failWith = "network is down";
    startAndSettle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Sync failed, retrying later: network is down");
    remote->failWith.reset();
    // The failed run neither shortens nor stops the period: nothing happens at 59 s, and the next
    // runs come at 60 s and 120 s. Successful runs add no log line.
    clock->advance(59s);
    processPostedEvents();
    EXPECT_EQ(pulls(), 1u);
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return pulls() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    clock->advance(60s);
    ASSERT_TRUE(waitUntil([&] { return pulls() == 3; }));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SyncServiceTest, AccountChangeMakesTheRunningEngineStale) {
    startAndSettle();
    write("notes");
    remote->currentAccount = QStringLiteral("someone-else");
    clock->advance(3s);
    processPostedEvents(20);
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    EXPECT_TRUE(remote->pushes.empty());
    // The write stays queued: it is not sent under the other account, and it is not lost.
    EXPECT_EQ(count("sync_outbox"), 1);
}

}  // namespace
}  // namespace tandiq::test
