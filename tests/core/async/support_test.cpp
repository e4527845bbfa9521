/*
 * Checks the test helpers themselves: runTask has to return a task's value, rethrow its exception
 * and give up after a time-out, and waitUntil has to report whether its condition came true in
 * time. Work posted to the event loop stands for the asynchronous part.
 */
#include <chrono>
#include <stdexcept>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/async/event_loop.h"
#include "core/async/shared_completion.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::RunTaskTimeout;

QCoro::Task<int> valueAfter(SharedCompletion gate, int value) {
    co_await gate.wait();
    co_return value;
}

// The co_return after the throw is never reached, but it makes this a coroutine, so the exception
// travels inside the task.
QCoro::Task<int> throwing() {
    throw std::runtime_error("task failed");
    co_return 0;
}

TEST(RunTaskTest, ReturnsTheValueOfATaskThatFinishesOnTheEventLoop) {
    SharedCompletion gate;
    postToEventLoop([gate]() mutable { gate.complete(); });
    EXPECT_EQ(runTask(valueAfter(gate, 42)), 42);
}

TEST(RunTaskTest, RethrowsTheTasksException) {
    EXPECT_THROW(runTask(throwing()), std::runtime_error);
}

TEST(RunTaskTest, ATaskThatNeverFinishesFailsTheTestAfterTheTimeOut) {
    SharedCompletion never;
    // A time-out both throws and records a test failure. The inner macro takes the exception, the
    // outer one expects the recorded failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(runTask(valueAfter(never, 1), 20ms), RunTaskTimeout),
                            "did not finish");
    never.complete();  // lets the abandoned task end
}

TEST(WaitUntilTest, ReturnsWhenTheConditionHoldsOrTheTimeIsUp) {
    bool flag = false;
    postToEventLoop([&] { flag = true; });
    EXPECT_TRUE(test::waitUntil([&] { return flag; }));
    EXPECT_FALSE(test::waitUntil([] { return false; }, 10ms));
}

}  // namespace
}  // namespace tandiq
