/*
 * Checks that DeviceListeningGuard passes the start and stop of a session to its hook as true and
 * false, and that a failing or absent hook does not disturb the caller.
 */
#include <gtest/gtest.h>

#include "core/services/listening_guard/device_listening_guard.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;

TEST(ListeningGuardTest, AsksTheHookToKeepTheScreenOnWhileASessionRuns) {
    std::vector<bool> asked;
    DeviceListeningGuard guard([&asked](bool on) -> QCoro::Task<> {
        asked.push_back(on);
        co_return;
    });
    runTask(guard.sessionStarted());
    EXPECT_FALSE(runTask(guard.appResumed()));
    runTask(guard.sessionStopped());
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_FALSE(runTask(guard.appResumed()));
}

TEST(ListeningGuardTest, SwallowsEveryFailureOfTheHook) {
    DeviceListeningGuard throwsAtOnce(
        [](bool) -> QCoro::Task<> { throw std::runtime_error("no power manager"); });
    EXPECT_NO_THROW(runTask(throwsAtOnce.sessionStarted()));
    EXPECT_NO_THROW(runTask(throwsAtOnce.sessionStopped()));
    DeviceListeningGuard throwsLater([](bool) -> QCoro::Task<> {
        // The co_await makes this lambda a coroutine, so its exception is carried by the task and
        // comes out where the guard awaits it.
        co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
        throw std::runtime_error("refused");
    });
    EXPECT_NO_THROW(runTask(throwsLater.sessionStarted()));
    // Built without a hook, the guard still accepts the calls.
    DeviceListeningGuard plain;
    EXPECT_NO_THROW(runTask(plain.sessionStarted()));
    EXPECT_FALSE(runTask(plain.appResumed()));
}

}  // namespace
}  // namespace tandiq
