#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <stdexcept>

#include "core/database/session/database_session.h"
#include "core/database/worker/database_worker.h"
#include "database_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

// What a job's error handler received, or what a later job saw.
template <class T>
T waitFor(std::future<T>& future) {
    EXPECT_EQ(future.wait_for(10s), std::future_status::ready);
    return future.get();
}

// The thread survives every kind of throw and hands it to the job's error handler.
TEST(DatabaseWorkerTest, JobThatThrowsFailsThatJobAndTheThreadGoesOn) {
    QTemporaryDir folder;
    DatabaseWorker worker(folder.filePath(QStringLiteral("jobs.sqlite")), nullptr);
    const std::vector<std::exception_ptr> thrown = {
        std::make_exception_ptr(std::logic_error("a programming error")),
        std::make_exception_ptr(std::bad_alloc()),
        std::make_exception_ptr(42),
    };
    for (const std::exception_ptr& error : thrown) {
        std::promise<std::exception_ptr> failed;
        std::future<std::exception_ptr> received = failed.get_future();
        worker.post(
            [error](DatabaseSession&) { std::rethrow_exception(error); },
            [&failed](DatabaseSession&, std::exception_ptr caught) { failed.set_value(caught); });
        EXPECT_EQ(waitFor(received), error);
    }
    std::promise<qint64> answered;
    std::future<qint64> answer = answered.get_future();
    worker.post(
        [&answered](DatabaseSession& session) {
            answered.set_value(
                session.customSelect(QStringLiteral("SELECT 7")).front().at(0).toInt64());
        },
        [](DatabaseSession&, std::exception_ptr) { ADD_FAILURE() << "the job failed"; });
    EXPECT_EQ(waitFor(answer), 7);
    std::promise<std::exception_ptr> closed;
    std::future<std::exception_ptr> closeError = closed.get_future();
    worker.postClose([&closed](std::exception_ptr error) { closed.set_value(error); });
    EXPECT_EQ(waitFor(closeError), nullptr);
    worker.join();
}

// Whatever a job throws is what its awaiting caller gets back.
TEST_F(DatabaseTest, AwaitedJobRethrowsWhatTheJobThrew) {
    EXPECT_THROW(runTask(db->run([](DatabaseSession&) -> int { throw std::logic_error("bug"); })),
                 std::logic_error);
    EXPECT_THROW(runTask(db->run([](DatabaseSession&) { throw 42; })), int);
    EXPECT_EQ(runTask(db->run([](DatabaseSession&) { return 5; })), 5);
}

}  // namespace
}  // namespace tandiq::test
