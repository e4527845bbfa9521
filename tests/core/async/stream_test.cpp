/*
 * Checks the basic contract of StreamController, Stream and Subscription. add(), addError() and
 * close() queue events, and listeners receive them in order from the event loop, so the tests call
 * processPostedEvents() before looking at what arrived. A single-subscription stream keeps its
 * events for its one listener; a broadcast stream gives an event to those listening when it is
 * added. Pauses, cancels and the end are followed on both sides, in what the listener gets and in
 * which callbacks the producer sees. Exceptions without a taker go to the reporter, which
 * ReportedExceptions captures.
 */
#include "core/async/stream.h"

#include "core/async/detach.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/event_loop_helpers.h"
#include "support/reported_exceptions.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::processPostedEvents;
using test::ReportedExceptions;
using test::StreamRecorder;

TEST(StreamTest, SingleSubscriptionKeepsEventsUntilItsListenerComes) {
    StreamController<int> controller;
    controller.add(1);
    controller.add(2);
    // The end waits in the queue like the values, so a listener that comes after the close still
    // gets both values and then onDone.
    controller.close();

    StreamRecorder<int> recorder;
    recorder.listenTo(controller.stream());
    EXPECT_TRUE(recorder.values.empty()) << "nothing is delivered inside listen()";

    processPostedEvents();
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.doneCount, 1);
}

TEST(StreamTest, EventsArriveOnTheEventLoopInOrder) {
    StreamController<std::string> controller;
    StreamRecorder<std::string> recorder;
    recorder.listenTo(controller.stream());

    controller.add("a");
    controller.addError(std::runtime_error("bad"));
    controller.add("b");
    EXPECT_TRUE(recorder.values.empty()) << "nothing is delivered inside add()";

    processPostedEvents();
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"a", "b"}));
    // An error is an event like the others: it reaches the error handler and does not end the
    // stream, so "b" still arrives and onDone does not.
    EXPECT_EQ(recorder.errors, (std::vector<std::string>{"bad"}));
    EXPECT_EQ(recorder.doneCount, 0);
}

TEST(StreamTest, SecondListenerOnSingleSubscriptionStreamIsRefused) {
    StreamController<int> controller;
    const Stream<int> stream = controller.stream();
    // The subscription is dropped at once, yet the stream stays taken, since dropping the handle
    // is not a cancel.
    stream.listen([](int) {});
    // Written out instead of using EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
        stream.listen([](int) {});
        FAIL() << "a second listener was accepted";
    } catch (const StreamStateError& error) {
        EXPECT_NE(std::string(error.what()).find("already been listened to"), std::string::npos)
            << error.what();
    }
}

TEST(StreamTest, SingleSubscriptionCannotBeListenedToAgainAfterCancel) {
    StreamController<int> controller;
    Subscription subscription = controller.stream().listen([](int) {});
    // The cancel takes hold during the call; detaching merely saves the test from waiting for its
    // task.
    detach(subscription.cancel());
    EXPECT_THROW(controller.stream().listen([](int) {}), StreamStateError);
}

TEST(StreamTest, BroadcastGivesEachListenerTheEventsAddedWhileItListens) {
    auto controller = StreamController<int>::broadcast();
    EXPECT_TRUE(controller.stream().isBroadcast());
    controller.add(0);  // nobody listens: lost

    StreamRecorder<int> early;
    early.listenTo(controller.stream());
    controller.add(1);
    // Joins after add(1) but before that event is delivered. It must not receive the 1: who gets
    // an event is settled when it is added, not when the loop delivers it.
    StreamRecorder<int> late;
    late.listenTo(controller.stream());
    controller.add(2);
    controller.close();
    processPostedEvents();

    EXPECT_EQ(early.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(late.values, (std::vector<int>{2}));
    EXPECT_EQ(early.doneCount, 1);
    EXPECT_EQ(late.doneCount, 1);
}

TEST(StreamTest, BroadcastListenerAfterCloseGetsOnlyTheEnd) {
    auto controller = StreamController<int>::broadcast();
    // With nobody listening, a broadcast stream keeps no values, but it remembers that it is
    // closed and tells a later listener so.
    controller.close();
    StreamRecorder<int> recorder;
    recorder.listenTo(controller.stream());
    processPostedEvents();
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.doneCount, 1);
}

TEST(StreamTest, BroadcastCallsOnListenForTheFirstAndOnCancelForTheLastListener) {
    auto controller = StreamController<int>::broadcast();
    int listens = 0;
    int cancels = 0;
    controller.setOnListen([&] { ++listens; });
    controller.setOnCancel([&] { ++cancels; });

    Subscription first = controller.stream().listen([](int) {});
    Subscription second = controller.stream().listen([](int) {});
    // The second listener joins a stream already in use, so the producer is not called again. The
    // same holds in reverse for the first cancel, which leaves one listener and no onCancel.
    EXPECT_EQ(listens, 1);
    detach(first.cancel());
    EXPECT_EQ(cancels, 0);
    detach(second.cancel());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(controller.hasListener());

    Subscription third = controller.stream().listen([](int) {});
    EXPECT_EQ(listens, 2) << "a broadcast stream may be listened to again";
    detach(third.cancel());
}

TEST(StreamTest, BroadcastControllerHasNoPauseCallbacks) {
    auto controller = StreamController<int>::broadcast();
    // A paused broadcast listener holds back its own events while others go on, so there is no
    // common pause to tell the producer about, and setting such a callback throws.
    EXPECT_THROW(controller.setOnPause([] {}), StreamStateError);
    EXPECT_THROW(controller.setOnResume([] {}), StreamStateError);
}

TEST(StreamTest, PauseHoldsEventsBackAndReachesTheProducer) {
    StreamController<int> controller;
    std::vector<std::string> producer;
    controller.setOnListen([&] { producer.push_back("listen"); });
    controller.setOnPause([&] { producer.push_back("pause"); });
    controller.setOnResume([&] { producer.push_back("resume"); });
    // A single-subscription controller without a listener counts as paused, though no onPause call
    // is made for it: the list of callbacks checked at the end starts with "listen".
    EXPECT_TRUE(controller.isPaused()) << "events wait until the first listener";

    StreamRecorder<int> recorder;
    Subscription subscription = recorder.listenTo(controller.stream());
    EXPECT_FALSE(controller.isPaused());
    subscription.pause();
    subscription.pause();  // pauses are counted
    EXPECT_TRUE(subscription.isPaused());
    EXPECT_TRUE(controller.isPaused());
    controller.add(1);
    processPostedEvents();
    EXPECT_TRUE(recorder.values.empty());

    subscription.resume();
    processPostedEvents();
    // The count went from two to one, so events stay back until the second resume brings it to
    // zero.
    EXPECT_TRUE(subscription.isPaused()) << "one resume for two pauses";
    EXPECT_TRUE(recorder.values.empty());

    subscription.resume();
    EXPECT_FALSE(subscription.isPaused());
    processPostedEvents();
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    // The producer hears of the change from running to paused and back, not of the single calls:
    // two pauses and two resumes give one "pause" and one "resume".
    EXPECT_EQ(producer, (std::vector<std::string>{"listen", "pause", "resume"}));

    subscription.resume();  // not paused: nothing happens
    EXPECT_EQ(producer.size(), 3u);
}

TEST(StreamTest, PausingInsideTheListenerStopsTheRestOfTheQueue) {
    StreamController<int> controller;
    std::vector<int> received;
    Subscription subscription;
    subscription = controller.stream().listen([&](int value) {
        received.push_back(value);
        // Pausing takes effect within the delivery that is under way: the 2 is already queued, but
        // must wait for the resume.
        subscription.pause();
    });
    controller.add(1);
    controller.add(2);
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{1}));
    subscription.resume();
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    // Delivering the 2 paused the subscription once more, so this also cancels one that is paused.
    detach(subscription.cancel());
}

TEST(StreamTest, PausedBroadcastListenerKeepsItsOwnEvents) {
    auto controller = StreamController<int>::broadcast();
    StreamRecorder<int> paused;
    StreamRecorder<int> running;
    Subscription pausedSubscription = paused.listenTo(controller.stream());
    running.listenTo(controller.stream());
    // The pause belongs to this one subscription. The 7 is kept in its own queue while the other
    // listener receives it at once, and it comes out after the resume.
    pausedSubscription.pause();
    controller.add(7);
    processPostedEvents();
    EXPECT_TRUE(paused.values.empty());
    EXPECT_EQ(running.values, (std::vector<int>{7}));
    pausedSubscription.resume();
    processPostedEvents();
    EXPECT_EQ(paused.values, (std::vector<int>{7}));
    controller.close();
    processPostedEvents();
}

TEST(StreamTest, ErrorWithoutHandlerIsReportedAndTheStreamGoesOn) {
    // In place before any event is processed, because an unhandled error goes to whichever
    // reporter is installed when it is delivered.
    ReportedExceptions reported;
    StreamController<int> controller;
    std::vector<int> received;
    // Listens with a value handler alone, so the error has nobody to go to but the reporter, and
    // the 3 after it arrives normally.
    controller.stream().listen([&](int value) { received.push_back(value); });
    controller.addError(std::runtime_error("no handler"));
    controller.add(3);
    processPostedEvents();
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"no handler"}));
    EXPECT_EQ(received, (std::vector<int>{3}));
}

TEST(StreamTest, ListenerThatThrowsIsReportedAndKeepsReceiving) {
    ReportedExceptions reported;
    StreamController<int> controller;
    std::vector<int> received;
    controller.stream().listen([&](int value) {
        received.push_back(value);
        if (value == 1) {
            // Thrown after the value is stored. The exception stops at the delivery, which reports
            // it and goes on with the 2, so one failing call costs the listener no further events.
            throw std::runtime_error("listener failed");
        }
    });
    controller.add(1);
    controller.add(2);
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"listener failed"}));
}

TEST(StreamTest, CancelOnErrorEndsTheSubscriptionWithTheError) {
    StreamController<int> controller;
    bool cancelled = false;
    controller.setOnCancel([&] { cancelled = true; });
    StreamRecorder<int> recorder;
    Subscription subscription = recorder.listenTo(controller.stream(), /*cancelOnError=*/true);
    controller.add(1);
    controller.addError(std::runtime_error("fatal"));
    // Queued before the error is delivered and still dropped: the error handler gets "fatal", then
    // the subscription is cancelled, which runs the producer's onCancel as an explicit cancel
    // would.
    controller.add(2);
    processPostedEvents();
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.errors, (std::vector<std::string>{"fatal"}));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(subscription.isCancelled());
    EXPECT_FALSE(controller.hasListener());
}

TEST(StreamTest, EndRunsTheProducerCleanUpAndThenOnDone) {
    StreamController<int> controller;
    std::vector<std::string> order;
    controller.setOnCancel([&] { order.push_back("producer clean-up"); });
    Subscription subscription =
        controller.stream().listen([](int) {}, {}, [&] { order.push_back("done"); });
    controller.close();
    controller.close();  // a second close does nothing
    processPostedEvents();
    // One entry of each kind also shows that the second close queued no second end. The clean-up
    // comes first, so onDone can rely on the producer having finished.
    EXPECT_EQ(order, (std::vector<std::string>{"producer clean-up", "done"}));
    // Nobody called cancel(): the end itself leaves the subscription cancelled.
    EXPECT_TRUE(subscription.isCancelled());
}

TEST(StreamTest, AddAfterCloseIsRefused) {
    StreamController<int> controller;
    controller.close();
    EXPECT_TRUE(controller.isClosed());
    // Unlike a second close(), adding to a closed controller is an error, thrown to the caller at
    // once and not sent to the listener.
    EXPECT_THROW(controller.add(1), StreamStateError);
    EXPECT_THROW(controller.addError(std::runtime_error("late")), StreamStateError);
}

TEST(StreamTest, EventsQueuedByTheListenerThemselvesFollowInOrder) {
    StreamController<int> controller;
    std::vector<int> received;
    controller.stream().listen([&](int value) {
        received.push_back(value);
        if (value < 3) {
            // Adds from within a delivery: 1 queues 2, 2 queues 3, and 3 stops the chain. A single
            // processPostedEvents() has to deliver these later events too, not just those queued
            // when it started.
            controller.add(value + 1);
        }
    });
    controller.add(1);
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
}

TEST(StreamTest, QueuedEventsReachAListenerNobodyElseHolds) {
    std::vector<int> received;
    int done = 0;
    // Neither the controller nor the subscription is kept by the test.
    Stream<int>::fromValues({4, 5}).listen([&](int value) { received.push_back(value); }, {},
                                           [&] { ++done; });
    // The queued events must keep the stream and its listener alive until they are delivered, the
    // end included, since no handle to either is left by now.
    processPostedEvents();
    EXPECT_EQ(received, (std::vector<int>{4, 5}));
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tandiq
