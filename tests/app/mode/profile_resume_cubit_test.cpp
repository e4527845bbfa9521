/*
 * Checks the flag for a stored résumé by giving the cubit a read function that the test controls.
 */
#include "app/mode/profile_resume_cubit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/reported_exceptions.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using ReadResult = Result<std::optional<QString>>;

TEST(ProfileResumeCubit, FlagFollowsTheResumeAndIsFalseWhenTheReadFails) {
    // Shared with the read function, so assigning to *answer changes what the next load gets.
    auto answer = std::make_shared<ReadResult>(std::optional<QString>(QStringLiteral("cv.pdf")));
    auto cubit =
        ProfileResumeCubit::create([answer]() -> QCoro::Task<ReadResult> { co_return *answer; });
    EXPECT_FALSE(cubit->state());

    test::runTask(cubit->load());
    EXPECT_TRUE(cubit->state());

    *answer = StorageFailure(QStringLiteral("Database error: locked"));
    test::runTask(cubit->load());
    // The flag was true before, so this shows that a failed read clears it instead of keeping the
    // last value.
    EXPECT_FALSE(cubit->state());

    *answer = std::optional<QString>();
    test::runTask(cubit->load());
    EXPECT_FALSE(cubit->state());
}

TEST(ProfileResumeCubit, AReadThatThrowsCountsAsFailedAndIsReported) {
    // The read's failures come back as results: a throw is a bug, kept in the report.
    test::ReportedExceptions reported;
    auto cubit = ProfileResumeCubit::create([]() -> QCoro::Task<ReadResult> {
        // The co_return below is never reached but makes the lambda a coroutine, so the exception
        // surfaces where the task is awaited and not at the call.
        throw std::logic_error("broken");
        co_return std::optional<QString>();
    });
    test::runTask(cubit->load());
    EXPECT_FALSE(cubit->state());
    EXPECT_EQ(reported.messages, std::vector<std::string>{"broken"});
}

}  // namespace
}  // namespace tandiq
