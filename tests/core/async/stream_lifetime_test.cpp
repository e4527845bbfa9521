/*
 * Checks who keeps whom alive among producers, streams and listeners. A listener whose
 * subscription was dropped lives as long as its producer, while a stream made with holdingProducer
 * turns this round and keeps the producer alive for its holder or listener. The tests keep weak
 * pointers to shared objects, let go of their own strong ones, and look at whether the weak ones
 * have expired. Events are processed before most of these checks, so that work still queued does
 * not hold anything.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/async/stream.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::processPostedEvents;

// A listener dropped without a cancel keeps listening while its producer can
// still add events, and goes away, with everything the chain holds, once the
// producer is gone. Tokens stand for what the listener and the transforms
// hold.
struct Chain {
    const char* name;
    // Builds a chain on the given stream and puts the token into one of its closures, so the token
    // lives exactly as long as that closure.
    std::function<Stream<std::string>(Stream<int>, std::shared_ptr<int> held)> build;
};

class DroppedListenerTest : public ::testing::TestWithParam<Chain> {};

TEST_P(DroppedListenerTest, IsFreedWithItsProducer) {
    const Chain& chain = GetParam();
    // Optional, so that the test can destroy the controller at a chosen moment while its locals
    // live on.
    std::optional<StreamController<int>> controller;
    controller.emplace();
    auto heldByTransform = std::make_shared<int>(0);
    auto heldByListener = std::make_shared<int>(0);
    const std::weak_ptr<int> transformToken = heldByTransform;
    const std::weak_ptr<int> listenerToken = heldByListener;
    std::string received;
    // Both strong pointers are moved away here, leaving the weak tokens to tell whether the
    // closures still exist. The returned subscription is dropped at the end of the statement
    // without a cancel.
    chain.build(controller->stream(), std::move(heldByTransform))
        .listen([&received, heldByListener = std::move(heldByListener)](const std::string& value) {
            received += value;
        });

    controller->add(1);
    processPostedEvents();
    EXPECT_EQ(received, "1") << "the dropped listener still listens";
    EXPECT_FALSE(listenerToken.expired());

    controller.reset();
    processPostedEvents();
    EXPECT_TRUE(listenerToken.expired()) << chain.name << ": the listener outlived its producer";
    EXPECT_TRUE(transformToken.expired()) << chain.name << ": the chain outlived its producer";
}

Stream<std::string> mapped(Stream<int> source, std::shared_ptr<int> held) {
    // The callback does not use the token; capturing it is enough to tie it to the life of this
    // step.
    return source.map([held](int value) { return std::to_string(value); });
}

Stream<std::string> filteredAndMapped(Stream<int> source, std::shared_ptr<int> held) {
    // The token sits in the first of the two steps, so it expires only if the inner one is freed
    // along with the one the listener is attached to.
    return source.where([held](int value) { return value > 0; }).map([](int value) {
        return std::to_string(value);
    });
}

Stream<std::string> relayed(Stream<int> source, std::shared_ptr<int> held) {
    // The function runs when the relay is listened to. It listens to the source, passes values on
    // through the sink and returns the upstream subscription, by which the relay can pause and
    // cancel the source.
    return relayStream<std::string>(
        source.isBroadcast(), [source, held](StreamSink<std::string> sink) {
            return source.listen([sink](int value) { sink.add(std::to_string(value)); });
        });
}

INSTANTIATE_TEST_SUITE_P(Chains, DroppedListenerTest,
                         ::testing::Values(Chain{"map", mapped},
                                           Chain{"where then map", filteredAndMapped},
                                           Chain{"relay", relayed}),
                         [](const ::testing::TestParamInfo<Chain>& info) {
                             // Test names may hold letters, digits and underscores, so "where then
                             // map" becomes "where_then_map".
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(RelayStreamTest, CancelReachesTheUpstreamAndRunsTheProducersCleanUp) {
    StreamController<int> source;
    bool upstreamCancelled = false;
    bool cleanedUp = false;
    source.setOnCancel([&] { upstreamCancelled = true; });
    Stream<int> relay = relayStream<int>(
        false,
        [source](StreamSink<int> sink) {
            // Added before the upstream is even listened to, and still kept for the relay's
            // listener: it comes out ahead of the 7, giving "07".
            sink.add(0);
            return source.stream().listen([sink](int value) { sink.add(value); });
        },
        [&] { cleanedUp = true; });
    std::string received;
    Subscription subscription = relay.listen([&](int value) { received += std::to_string(value); });
    source.add(7);
    processPostedEvents();
    EXPECT_EQ(received, "07");

    subscription.pause();
    EXPECT_TRUE(source.isPaused()) << "pausing reaches the upstream";
    subscription.resume();
    EXPECT_FALSE(source.isPaused());

    bool finished = false;
    // The subscription and the flag are parameters, so they stay valid in the coroutine even if it
    // has to wait after the closure is gone.
    [](Subscription s, bool* done) -> QCoro::Task<> {
        co_await s.cancel();
        *done = true;
    }(subscription, &finished);
    processPostedEvents();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(cleanedUp);
    EXPECT_TRUE(upstreamCancelled);
}

// A producer that owns its controller; the controller's callback sees it
// weakly, and says 1 to the listener.
struct OwningProducer : std::enable_shared_from_this<OwningProducer> {
    StreamController<int> events;

    Stream<int> stream() {
        // A strong pointer here would close a circle: the producer owns the controller, the
        // controller owns this callback, and the callback would own the producer, so none of them
        // would be freed.
        events.setOnListen([weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->events.add(1);
            }
        });
        // Adds the strong link the callback avoids, but on the side of the stream.
        // shared_from_this() throws unless a shared_ptr already owns the object, so producers are
        // created with make_shared.
        return holdingProducer(events.stream(), shared_from_this());
    }
};

TEST(HoldingProducerTest, TheProducerLivesWhileItsStreamIsHeldOrListenedTo) {
    std::weak_ptr<OwningProducer> unlistened;
    {
        auto producer = std::make_shared<OwningProducer>();
        unlistened = producer;
        const Stream<int> stream = producer->stream();
        producer.reset();
        EXPECT_FALSE(unlistened.expired()) << "the handle holds it";
    }
    EXPECT_TRUE(unlistened.expired()) << "a stream dropped unlistened frees its producer";

    auto producer = std::make_shared<OwningProducer>();
    const std::weak_ptr<OwningProducer> listened = producer;
    std::string received;
    Subscription subscription =
        producer->stream().listen([&](int value) { received += std::to_string(value); });
    // The stream from the call above was a temporary and is gone as well, so the active listening
    // is all that holds the producer. The 1 added by its callback is still to be delivered.
    producer.reset();
    processPostedEvents();
    EXPECT_EQ(received, "1");
    EXPECT_FALSE(listened.expired()) << "the listener holds it";
    test::runTask(subscription.cancel());
    processPostedEvents();
    // The subscription handle is still in scope: it is the cancel that lets the producer go, not
    // the end of the handle.
    EXPECT_TRUE(listened.expired()) << "the listener gone, so is the producer";
}

}  // namespace
}  // namespace tandiq
