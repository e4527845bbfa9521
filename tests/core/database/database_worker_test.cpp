#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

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

// Waits, without running the event loop, until `done` is set by the worker.
void waitOnWorker(const std::atomic<bool>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(done.load()) << "the worker did not get to the last job";
}

// Replies that all finish before the event loop runs again reach their callers
// one at a time, in the order the jobs ran.
TEST_F(DatabaseTest, RepliesFinishedTogetherResumeTheirCallersInOrder) {
    std::vector<int> resumed;
    std::atomic<bool> lastRan = false;
    std::vector<QCoro::Task<>> callers;
    for (int i = 0; i < 5; ++i) {
        callers.push_back([](std::shared_ptr<AppDatabase> database, int index,
                             std::vector<int>& order, std::atomic<bool>& ran) -> QCoro::Task<> {
            QCoro::Task<int> job = database->run([index, &ran](DatabaseSession&) {
                if (index == 4) {
                    ran = true;
                }
                return index;
            });
            order.push_back(co_await std::move(job));
        }(db, i, resumed, lastRan));
    }
    waitOnWorker(lastRan);
    EXPECT_TRUE(resumed.empty()) << "a caller resumed off the event loop";
    for (QCoro::Task<>& caller : callers) {
        runTask(std::move(caller));
    }
    EXPECT_EQ(resumed, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A caller resumed by one reply may wait in an event loop of its own for a
// reply that came in at the same time; that reply still reaches it.
TEST_F(DatabaseTest, ReplyAwaitedInsideAnotherCallersNestedLoopArrives) {
    std::atomic<bool> secondRan = false;
    QCoro::Task<int> first = db->run([](DatabaseSession&) { return 1; });
    QCoro::Task<int> second = db->run([&secondRan](DatabaseSession&) {
        secondRan = true;
        return 2;
    });
    waitOnWorker(secondRan);
    const int sum = runTask([](QCoro::Task<int> one, QCoro::Task<int> two) -> QCoro::Task<int> {
        const int a = co_await std::move(one);
        // Still inside the delivery of the first reply.
        const int b = runTask(std::move(two), 5s);
        co_return a + b;
    }(std::move(first), std::move(second)));
    EXPECT_EQ(sum, 3);
}

}  // namespace
}  // namespace tandiq::test
