/*
 * Tests a cubit whose boolean state is decided in load() by an injected read coroutine: a read
 * that succeeds with no value raises the flag, while a name, a failure result or an exception
 * leaves it false. The tests supply the read themselves and run the returned task to its end
 * before looking at the state. finish() lowers the flag only until a later load() reads again.
 */
#include "features/profile/presentation/profile_setup_cubit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/mode/startup_controls.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using ReadResult = Result<std::optional<QString>>;

// The read dereferences the shared answer each time it runs, so a test can assign to *answer and
// have the next load() of the same cubit see the new result.
ProfileSetupCubit::ReadResumeName answering(std::shared_ptr<ReadResult> answer) {
    return [answer]() -> QCoro::Task<ReadResult> { co_return *answer; };
}

// The stream is taken by value, so the suspended coroutine keeps its own copy in its frame. The
// empty optional it ends with is the result that would raise the flag on an open cubit.
QCoro::Task<ReadResult> readAfter(Stream<int> gate) {
    co_await gate.first();
    co_return std::optional<QString>();
}

TEST(ProfileSetupCubit, FlagFollowsTheResumeAfterEachLoad) {
    auto answer = std::make_shared<ReadResult>(std::optional<QString>());
    auto cubit = ProfileSetupCubit::create(answering(answer));
    EXPECT_FALSE(cubit->state());

    test::runTask(cubit->load());
    EXPECT_TRUE(cubit->state()) << "no résumé: the user gives one first";

    cubit->finish();
    EXPECT_FALSE(cubit->state()) << "skipping lasts until the next load";

    test::runTask(cubit->load());
    EXPECT_TRUE(cubit->state());

    *answer = std::optional<QString>(QStringLiteral("cv.pdf"));
    test::runTask(cubit->load());
    EXPECT_FALSE(cubit->state());
}

TEST(ProfileSetupCubit, AFailedReadNeverTrapsTheUser) {
    auto answer = std::make_shared<ReadResult>(std::optional<QString>());
    auto cubit = ProfileSetupCubit::create(answering(answer));
    test::runTask(cubit->load());
    ASSERT_TRUE(cubit->state());
    *answer = StorageFailure(QStringLiteral("Database error: locked"));
    test::runTask(cubit->load());
    EXPECT_FALSE(cubit->state());
}

TEST(ProfileSetupCubit, AReadThatThrowsCountsAsFailedAndIsReported) {
    // The read's failures come back as results: a throw is a bug, kept in the report.
    test::ReportedExceptions reported;
    auto cubit = ProfileSetupCubit::create([]() -> QCoro::Task<ReadResult> {
        throw std::logic_error("broken");
        // Not reached, but a co_return in the body is what makes this lambda a coroutine: the
        // exception then belongs to the task instead of leaving the call that creates it.
        co_return std::optional<QString>();
    });
    test::runTask(cubit->load());
    EXPECT_FALSE(cubit->state());
    EXPECT_EQ(reported.messages, std::vector<std::string>{"broken"});
}

TEST(ProfileSetupCubit, TheEnterHookLoadsThroughItsControl) {
    auto cubit = ProfileSetupCubit::create(
        answering(std::make_shared<ReadResult>(std::optional<QString>())));
    ProfileSetupLoadControl control(cubit);
    test::runTask(control.load());
    EXPECT_TRUE(cubit->state());
}

TEST(ProfileSetupCubit, ALoadThatEndsAfterCloseEmitsNothing) {
    // The read waits for the gate, so the holder closes while it runs.
    StreamController<int> gate;
    auto cubit = ProfileSetupCubit::create(
        [stream = gate.stream()]() -> QCoro::Task<ReadResult> { return readAfter(stream); });
    // The order is the point: the load is left waiting on the gate, the cubit is closed, and only
    // then does the gate let the read end. Run to its end before close(), the load would have
    // raised the flag.
    auto loading = cubit->load();
    test::runTask(cubit->close());
    gate.add(1);
    test::runTask(std::move(loading));
    EXPECT_FALSE(cubit->state());
}

}  // namespace
}  // namespace tandiq
