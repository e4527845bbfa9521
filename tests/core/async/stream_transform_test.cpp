/*
 * Checks the stream operations that turn one stream into another or into a task: toList, first,
 * map and where. Events come from a StreamController or from a ready-made stream. A result that is
 * a task is awaited with runTask; a result that is a stream is listened to by a StreamRecorder,
 * and the tests turn the event loop with processPostedEvents before they read what it recorded.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "core/async/stream.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::processPostedEvents;
using test::runTask;
using test::StreamRecorder;

TEST(StreamTransformTest, ToListCollectsEveryEventUntilTheEnd) {
    EXPECT_EQ(runTask(Stream<int>::fromValues({1, 2, 3}).toList()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(runTask(Stream<int>::empty().toList()).empty());
}

TEST(StreamTransformTest, ToListThrowsTheFirstError) {
    StreamController<int> controller;
    controller.add(1);
    // The error sits between a value and the end, so toList has to give up the 1 it already has
    // and throw instead of returning a partial list.
    controller.addError(std::runtime_error("broken"));
    controller.close();
    EXPECT_THROW(runTask(controller.stream().toList()), std::runtime_error);
}

TEST(StreamTransformTest, FirstTakesOneEventAndCancels) {
    StreamController<int> controller;
    bool cancelled = false;
    controller.setOnCancel([&] { cancelled = true; });
    // The controller is never closed, so first() has to finish on the 8 alone. If it waited for
    // the end of the stream, runTask would run into its time-out.
    controller.add(8);
    controller.add(9);
    EXPECT_EQ(runTask(controller.stream().first()), 8);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(runTask(Stream<int>::value(5).first()), 5);
}

TEST(StreamTransformTest, FirstOfAnEmptyOrFailedStreamThrows) {
    EXPECT_THROW(runTask(Stream<int>::empty().first()), StreamStateError);
    EXPECT_THROW(
        runTask(Stream<int>::error(std::make_exception_ptr(std::runtime_error("x"))).first()),
        std::runtime_error);
}

TEST(StreamTransformTest, MapAndWhereTransformEventsAndPassErrorsAndTheEnd) {
    StreamController<int> controller;
    controller.add(1);
    controller.add(2);
    controller.addError(std::runtime_error("kept"));
    controller.add(3);
    controller.add(4);
    controller.close();
    StreamRecorder<std::string> recorder;
    // The filter runs before the conversion: 1 and 3 are dropped, 2 and 4 become "20" and "40".
    // The error passes through both stages without ending the stream, which the 4 queued after it
    // proves.
    recorder.listenTo(
        controller.stream().where([](int value) { return value % 2 == 0; }).map([](int value) {
            return std::to_string(value * 10);
        }));
    processPostedEvents(10);
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"20", "40"}));
    EXPECT_EQ(recorder.errors, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(recorder.doneCount, 1);
}

TEST(StreamTransformTest, MapTurnsAThrowIntoAnErrorEvent) {
    StreamRecorder<int> recorder;
    recorder.listenTo(Stream<int>::fromValues({1, 0, 2}).map([](int value) {
        // The throw replaces only this one event. 1 gives 10, 0 gives the error and 2 still gives
        // 5, so a failing callback must not end the mapped stream.
        if (value == 0) {
            throw std::invalid_argument("zero");
        }
        return 10 / value;
    }));
    processPostedEvents(10);
    EXPECT_EQ(recorder.values, (std::vector<int>{10, 5}));
    EXPECT_EQ(recorder.errors, (std::vector<std::string>{"zero"}));
}

TEST(StreamTransformTest, MappedStreamPassesPauseAndCancelToTheSource) {
    StreamController<int> source;
    std::vector<std::string> producer;
    source.setOnPause([&] { producer.push_back("pause"); });
    source.setOnResume([&] { producer.push_back("resume"); });
    source.setOnCancel([&] { producer.push_back("cancel"); });
    const Stream<int> mapped = source.stream().map([](int value) { return value + 1; });
    EXPECT_FALSE(source.hasListener()) << "the source is listened to only when the result is";

    StreamRecorder<int> recorder;
    Subscription subscription = recorder.listenTo(mapped);
    EXPECT_TRUE(source.hasListener());
    // The pause is lifted before the event is added, so the 1 still arrives, as 2. Both calls must
    // reach the source's callbacks even with no event under way.
    subscription.pause();
    subscription.resume();
    source.add(1);
    processPostedEvents(10);
    EXPECT_EQ(recorder.values, (std::vector<int>{2}));

    runTask(subscription.cancel());
    EXPECT_EQ(producer, (std::vector<std::string>{"pause", "resume", "cancel"}));
    EXPECT_FALSE(source.hasListener());
}

TEST(StreamTransformTest, MappedBroadcastStreamIsBroadcast) {
    auto source = StreamController<int>::broadcast();
    const Stream<int> mapped = source.stream().map([](int value) { return -value; });
    EXPECT_TRUE(mapped.isBroadcast());
    StreamRecorder<int> first;
    StreamRecorder<int> second;
    // Both recorders subscribe to the same mapped stream before the event is added, and each must
    // get its own -3.
    first.listenTo(mapped);
    second.listenTo(mapped);
    source.add(3);
    source.close();
    processPostedEvents(10);
    EXPECT_EQ(first.values, (std::vector<int>{-3}));
    EXPECT_EQ(second.values, (std::vector<int>{-3}));
    EXPECT_EQ(first.doneCount, 1);
}

}  // namespace
}  // namespace tandiq
