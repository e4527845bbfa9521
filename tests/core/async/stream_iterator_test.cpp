/*
 * Reads streams through StreamIterator, where a coroutine asks for the next event with moveNext()
 * and looks at it with current(). Between two requests the producer is paused, so slow handling is
 * not overrun. The end makes moveNext() return false, an error event is thrown from it, and
 * destroying the iterator cancels the subscription. Fake time drives the slow handler: advancing
 * the clock ends its sleep, and processing events lets it go on.
 */
#include "core/async/stream_iterator.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::FakeSleeper;
using test::processPostedEvents;
using test::runTask;

// Handles each event with a wait in between, recording the order of things.
QCoro::Task<> handleSlowly(Stream<int> stream, std::shared_ptr<Sleeper> sleeper,
                           std::vector<std::string>* log) {
    StreamIterator<int> events(std::move(stream));
    while (co_await events.moveNext()) {
        log->push_back("start " + std::to_string(events.current()));
        co_await sleeper->sleep(1s);
        // Reads current() again after the sleep: it must still be the same event, although the
        // next one is already queued.
        log->push_back("end " + std::to_string(events.current()));
    }
}

QCoro::Task<std::vector<int>> readAll(Stream<int> stream) {
    std::vector<int> values;
    StreamIterator<int> events(std::move(stream));
    while (co_await events.moveNext()) {
        values.push_back(events.current());
    }
    co_return values;
}

TEST(StreamIteratorTest, HandlesOneEventAfterAnotherWhileTheProducerWaits) {
    auto clock = std::make_shared<FakeClock>();
    // The sleeper runs on the same clock that the test advances, so a sleep of one second ends
    // with advance(1s) and not with real time.
    auto sleeper = std::make_shared<FakeSleeper>(clock);
    StreamController<int> controller;
    std::vector<std::string> producer;
    controller.setOnPause([&] { producer.push_back("pause"); });
    controller.setOnResume([&] { producer.push_back("resume"); });
    // Both events and the end are queued before anyone listens, so they are all ready when the
    // handler is still busy with the first.
    controller.add(1);
    controller.add(2);
    controller.close();

    std::vector<std::string> log;
    bool finished = false;
    // Everything is passed as a parameter, since the closure is gone after this statement while
    // the coroutine is still asleep.
    [](Stream<int> s, std::shared_ptr<Sleeper> sl, std::vector<std::string>* l,
       bool* f) -> QCoro::Task<> {
        co_await handleSlowly(std::move(s), std::move(sl), l);
        *f = true;
    }(controller.stream(), sleeper, &log, &finished);

    processPostedEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));
    // The pause came with the first event, while its handler sleeps, so "start 2" cannot appear
    // yet.
    EXPECT_EQ(producer, (std::vector<std::string>{"pause"}));
    clock->advance(1s);
    processPostedEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "start 2"}));
    clock->advance(1s);
    processPostedEvents();
    EXPECT_TRUE(finished);
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2"}));
}

TEST(StreamIteratorTest, ReadsEveryEventAndStopsAtTheEnd) {
    EXPECT_EQ(runTask(readAll(Stream<int>::fromValues({3, 4, 5}))), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(runTask(readAll(Stream<int>::empty())).empty());
}

TEST(StreamIteratorTest, AnErrorEventIsThrownAndEndsTheIteration) {
    StreamController<int> controller;
    controller.add(1);
    controller.addError(std::runtime_error("broken"));
    controller.add(2);
    controller.close();
    // The exception leaves readAll from its loop, so the 1 already read is lost with its vector
    // and the 2 is not read.
    EXPECT_THROW(runTask(readAll(controller.stream())), std::runtime_error);
}

TEST(StreamIteratorTest, DestroyingTheIteratorCancelsTheSubscription) {
    StreamController<int> controller;
    bool cancelled = false;
    controller.setOnCancel([&] { cancelled = true; });
    controller.add(1);
    {
        // The stream stays open and one event is read, so it is the end of this block, not the end
        // of the stream, that runs the clean-up.
        StreamIterator<int> events(controller.stream());
        EXPECT_TRUE(runTask(events.moveNext()));
        EXPECT_EQ(events.current(), 1);
    }
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace tandiq
