/*
 * Tests the state holder base class through CounterCubit. A new state replaces the old one at
 * once, while listeners receive it later from the event loop, so the tests process posted events
 * before they look at a recorder. Closing ends the stream and turns later changes into nothing,
 * and a coroutine of the holder keeps it alive until it finishes.
 */
#include "core/async/cubit.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "counter_cubit.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::CounterCubit;
using test::FakeClock;
using test::FakeSleeper;
using test::processPostedEvents;
using test::runTask;
using test::StreamRecorder;

TEST(CubitTest, EmitReplacesTheStateAtOnceAndPublishesItOnTheEventLoop) {
    auto cubit = std::make_shared<CounterCubit>();
    EXPECT_EQ(cubit->state(), 0);
    StreamRecorder<int> first;
    StreamRecorder<int> second;
    first.listenTo(cubit->stream());
    second.listenTo(cubit->stream());
    EXPECT_TRUE(cubit->stream().isBroadcast());

    cubit->increment();
    cubit->set(1);  // an equal state is published too
    EXPECT_EQ(cubit->state(), 1);
    // The state is already 1 here, yet nothing has been delivered, because the event loop has not
    // run.
    EXPECT_TRUE(first.values.empty());
    processPostedEvents();
    EXPECT_EQ(first.values, (std::vector<int>{1, 1}));
    EXPECT_EQ(second.values, (std::vector<int>{1, 1}));
    runTask(cubit->close());
}

TEST(CubitTest, ListenersGetOnlyLaterStates) {
    auto cubit = std::make_shared<CounterCubit>();
    // Set before anyone listens and never delivered, although the event loop has not run in
    // between.
    cubit->set(5);
    StreamRecorder<int> recorder;
    recorder.listenTo(cubit->stream());
    cubit->set(6);
    processPostedEvents();
    EXPECT_EQ(recorder.values, (std::vector<int>{6}));
    runTask(cubit->close());
}

TEST(CubitTest, AClosedHolderEmitsNothing) {
    auto cubit = std::make_shared<CounterCubit>();
    StreamRecorder<int> recorder;
    recorder.listenTo(cubit->stream());
    cubit->set(1);
    // The state 1 is still waiting for delivery at this point. Closing must hand it over before it
    // signals the end.
    runTask(cubit->close());
    EXPECT_TRUE(cubit->isClosed());
    cubit->set(2);
    processPostedEvents();
    EXPECT_EQ(cubit->state(), 1);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.doneCount, 1);

    runTask(cubit->close());  // closing twice is harmless
    StreamRecorder<int> late;
    // A listener that comes after the close gets no states, only the end of the stream, so it does
    // not wait forever.
    late.listenTo(cubit->stream());
    processPostedEvents();
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.doneCount, 1);
}

TEST(CubitTest, ARunningCoroutineKeepsItsHolderAliveAndChecksClosed) {
    auto clock = std::make_shared<FakeClock>();
    auto sleeper = std::make_shared<FakeSleeper>(clock);

    auto cubit = std::make_shared<CounterCubit>(sleeper);
    const std::weak_ptr<CounterCubit> watch = cubit;
    detach(cubit->incrementAfter(1s));
    // Drops the only outside reference; what is left is the one the coroutine took before its
    // sleep.
    cubit.reset();
    EXPECT_FALSE(watch.expired()) << "the waiting coroutine holds the holder";
    // The coroutine resumes inside advance(), so it has finished and let go of the holder when the
    // call returns.
    clock->advance(1s);
    EXPECT_TRUE(watch.expired()) << "released once the coroutine has finished";

    auto closing = std::make_shared<CounterCubit>(sleeper);
    detach(closing->incrementAfter(1s));
    // The close completes while the coroutine is still asleep; it finds the holder closed when it
    // wakes and returns without counting.
    runTask(closing->close());
    clock->advance(1s);
    EXPECT_EQ(closing->state(), 0) << "the wait ended after close: nothing is emitted";
}

}  // namespace
}  // namespace tandiq
