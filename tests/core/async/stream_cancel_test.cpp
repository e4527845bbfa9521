/*
 * Exercises the end of a subscription, whether by cancel(), by a cancel from within the listener
 * or by the close of the stream, and how the producer's onCancel clean-up fits in. A cancel cuts
 * the listener off at once, but its task finishes after the clean-up and carries the clean-up's
 * failure. A SharedCompletion stands in for slow clean-up, so a test can look at the state while
 * it is pending. Events and onDone travel through the event loop, hence processPostedEvents()
 * before they are checked.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::processPostedEvents;
using test::runTask;
using test::StreamRecorder;

// Awaits the cancellation and raises a flag once it has finished.
QCoro::Task<> cancelAndMark(Subscription subscription, bool* finished) {
    // The subscription is a copy that lives in the coroutine. It stands for the same listening as
    // the test's handle, which therefore reports the cancel as well.
    co_await subscription.cancel();
    *finished = true;
}

TEST(StreamCancelTest, EveryCallerFinishesAfterThePendingCleanUp) {
    StreamController<int> controller;
    SharedCompletion cleanUpMayFinish;
    int cleanUps = 0;
    bool cleanUpFinished = false;
    // A capturing coroutine: the controller keeps its closure alive while it runs.
    controller.setOnCancel([&, cleanUpMayFinish]() -> QCoro::Task<> {
        ++cleanUps;
        co_await cleanUpMayFinish.wait();
        cleanUpFinished = true;
    });
    StreamRecorder<int> recorder;
    Subscription subscription = recorder.listenTo(controller.stream());
    controller.add(1);  // queued, not yet delivered

    bool firstFinished = false;
    bool secondFinished = false;
    cancelAndMark(subscription, &firstFinished);
    // True before the clean-up has finished: the cancel takes effect within the call, up to the
    // point where it has to wait.
    EXPECT_TRUE(subscription.isCancelled());
    EXPECT_FALSE(controller.hasListener());
    cancelAndMark(subscription, &secondFinished);  // again, while the clean-up is pending
    controller.add(2);                             // after the cancel
    processPostedEvents();

    EXPECT_EQ(cleanUps, 1);
    EXPECT_FALSE(firstFinished);
    EXPECT_FALSE(secondFinished);
    EXPECT_TRUE(recorder.values.empty()) << "queued and later events are dropped";
    EXPECT_EQ(recorder.doneCount, 0);

    // Resumes the clean-up, which in turn lets both callers finish, all inside this call. No
    // events are processed before the checks below.
    cleanUpMayFinish.complete();
    EXPECT_TRUE(cleanUpFinished);
    EXPECT_TRUE(firstFinished);
    EXPECT_TRUE(secondFinished);

    runTask(subscription.cancel());  // a later call finishes at once
    EXPECT_EQ(cleanUps, 1);
}

TEST(StreamCancelTest, FailingCleanUpReachesEveryCaller) {
    StreamController<int> controller;
    controller.setOnCancel([]() -> QCoro::Task<> {
        // The co_return after it is not reached, but it makes the lambda a coroutine, so the
        // exception is kept in the returned task instead of leaving the call.
        throw std::runtime_error("clean-up failed");
        co_return;
    });
    Subscription subscription = controller.stream().listen([](int) {});
    EXPECT_THROW(runTask(subscription.cancel()), std::runtime_error);
    // The failure is kept with the subscription: a second cancel throws it again rather than
    // finishing quietly.
    EXPECT_THROW(runTask(subscription.cancel()), std::runtime_error);
}

TEST(StreamCancelTest, SynchronousCleanUpThatThrowsFailsTheCancel) {
    StreamController<int> controller;
    // An ordinary function this time, whose exception leaves the call itself; whoever runs the
    // cancel must still see it.
    controller.setOnCancel([] { throw std::runtime_error("sync clean-up failed"); });
    Subscription subscription = controller.stream().listen([](int) {});
    EXPECT_THROW(runTask(subscription.cancel()), std::runtime_error);
}

TEST(StreamCancelTest, CancelInsideTheListenerDropsTheRestOfTheQueue) {
    StreamController<int> controller;
    std::vector<int> received;
    // Declared before listen() because the listener refers to it. It is assigned in time, since no
    // event is delivered inside listen().
    Subscription subscription;
    subscription = controller.stream().listen([&](int value) {
        received.push_back(value);
        // The listener is not a coroutine and cannot await the cancel, so it detaches the task.
        // The queued 2 and the end are then dropped.
        detach(subscription.cancel());
    });
    controller.add(1);
    controller.add(2);
    controller.close();
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{1}));
}

TEST(StreamCancelTest, CancelAfterTheEndFinishesAtOnce) {
    StreamController<int> controller;
    int cleanUps = 0;
    controller.setOnCancel([&] { ++cleanUps; });
    StreamRecorder<int> recorder;
    Subscription subscription = recorder.listenTo(controller.stream());
    controller.close();
    processPostedEvents();
    ASSERT_EQ(recorder.doneCount, 1);
    runTask(subscription.cancel());
    EXPECT_EQ(cleanUps, 1) << "the end already ran the clean-up";
    EXPECT_EQ(recorder.doneCount, 1);
}

TEST(StreamCancelTest, TheEndWaitsForAnAsynchronousCleanUp) {
    StreamController<int> controller;
    SharedCompletion cleanUpMayFinish;
    // A plain lambda may also return a task; the controller waits for it just as for a coroutine
    // of its own.
    controller.setOnCancel([cleanUpMayFinish] { return cleanUpMayFinish.wait(); });
    StreamRecorder<int> recorder;
    recorder.listenTo(controller.stream());
    controller.close();
    bool controllerDone = false;
    // The lambda captures nothing and receives what it needs as parameters. Those are copied into
    // the coroutine, while captures would vanish with the temporary closure at the end of this
    // statement, before the coroutine resumes.
    [](StreamController<int> c, bool* flag) -> QCoro::Task<> {
        co_await c.done();
        *flag = true;
    }(controller, &controllerDone);
    processPostedEvents();
    EXPECT_EQ(recorder.doneCount, 0) << "onDone follows the producer's clean-up";
    EXPECT_FALSE(controllerDone);

    cleanUpMayFinish.complete();
    processPostedEvents();
    EXPECT_EQ(recorder.doneCount, 1);
    EXPECT_TRUE(controllerDone);
}

TEST(StreamCancelTest, EmptySubscriptionCancelsAtOnce) {
    // A subscription that belongs to no stream counts as cancelled, ignores a pause and has
    // nothing to wait for on cancel.
    Subscription nothing;
    EXPECT_TRUE(nothing.isCancelled());
    nothing.pause();
    EXPECT_FALSE(nothing.isPaused());
    runTask(nothing.cancel());
}

TEST(StreamCancelTest, PauseAndResumeAfterCancelReachNobody) {
    StreamController<int> controller;
    int pauses = 0;
    controller.setOnPause([&] { ++pauses; });
    Subscription subscription = controller.stream().listen([](int) {});
    runTask(subscription.cancel());
    // Both calls are ignored after the cancel: the producer's callback stays silent and the
    // subscription does not count as paused.
    subscription.pause();
    subscription.resume();
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(subscription.isPaused());
}

}  // namespace
}  // namespace tandiq
