/*
 * Checks that a SharedCompletion settles once and gives that outcome to those who waited before
 * and those who come later. waitAndCount turns the outcome into counters that the test reads after
 * complete() or fail(), with no event loop in between.
 */
#include "core/async/shared_completion.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;

// The completion is taken by value: copies share one state, and the coroutine keeps its own while
// it is suspended.
QCoro::Task<> waitAndCount(SharedCompletion completion, int* finished, int* failed) {
    try {
        co_await completion.wait();
        ++*finished;
    } catch (const std::runtime_error&) {
        ++*failed;
    }
}

TEST(SharedCompletionTest, EveryWaiterBeforeAndAfterSeesTheOneOutcome) {
    SharedCompletion completion;
    int finished = 0;
    int failed = 0;
    // The returned task is dropped, but the coroutine has already run to its wait and goes on from
    // there later.
    waitAndCount(completion, &finished, &failed);
    waitAndCount(completion, &finished, &failed);
    EXPECT_EQ(finished, 0);
    completion.complete();
    completion.fail(std::make_exception_ptr(std::runtime_error("too late")));  // ignored
    EXPECT_EQ(finished, 2);
    waitAndCount(completion, &finished, &failed);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(completion.isCompleted());
}

TEST(SharedCompletionTest, FailureIsThrownToEveryWaiter) {
    SharedCompletion completion;
    int finished = 0;
    int failed = 0;
    waitAndCount(completion, &finished, &failed);
    completion.fail(std::make_exception_ptr(std::runtime_error("broken")));
    waitAndCount(completion, &finished, &failed);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(finished, 0);
    EXPECT_THROW(runTask(completion.wait()), std::runtime_error);
}

TEST(SharedCompletionTest, CompleteWhenDoneFollowsATask) {
    SharedCompletion gate;
    SharedCompletion follower;
    // The follower is passed as a copy too, so the test sees it complete through its own handle.
    SharedCompletion::completeWhenDone(gate.wait(), follower);
    EXPECT_FALSE(follower.isCompleted());
    gate.complete();
    EXPECT_TRUE(follower.isCompleted());
    runTask(follower.wait());
}

}  // namespace
}  // namespace tandiq
