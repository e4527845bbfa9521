/*
 * Checks how a messenger carries byte messages and their replies through the Qt event loop.
 * Sending only queues the message; the handler runs later on the main thread, and its reply is
 * queued back to that thread as well. So the tests send first, check that nothing has happened yet
 * where that matters, and then spin the loop until a recorder shows the reply. The remaining cases
 * fix the promises around that path: message order, one handler at a time, one reply per message,
 * handlers that throw, and destruction with work still queued.
 */
#include "engine/host/event_loop_messenger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/channel/method_channel.h"
#include "support/event_loop_helpers.h"

namespace tandiq::host {
namespace {

using channel::BinaryReply;
using Bytes = std::vector<std::uint8_t>;
using test::processPostedEvents;
using test::waitUntil;

// The thread that the application object belongs to, which is where handlers and replies are
// expected to run.
QThread* mainThread() {
    return QCoreApplication::instance()->thread();
}

// What a sender saw of its reply. The optional tells "no reply yet" from an empty reply, and the
// count reveals a second one.
struct ReplyRecord {
    std::optional<Bytes> bytes;
    QThread* thread = nullptr;
    int count = 0;
};

// The callback holds a reference, so the record must stay alive while a reply can still be
// delivered.
BinaryReply recordInto(ReplyRecord& record) {
    return [&record](Bytes bytes) {
        record.bytes = std::move(bytes);
        record.thread = QThread::currentThread();
        ++record.count;
    };
}

TEST(EventLoopMessenger, ChannelWithoutHandlerGetsTheEmptyReplyLater) {
    EventLoopMessenger messenger;
    ReplyRecord record;
    messenger.send("nobody", {1, 2}, recordInto(record));
    // Even with no handler to wait for, the empty reply isn't given from inside send.
    EXPECT_EQ(record.count, 0);
    ASSERT_TRUE(waitUntil([&] { return record.count == 1; }));
    EXPECT_EQ(record.bytes, Bytes{});
}

TEST(EventLoopMessenger, DeliversOnTheMainThreadWhateverThreadSends) {
    EventLoopMessenger messenger;
    QThread* handlerThread = nullptr;
    messenger.setMessageHandler("c", [&handlerThread](Bytes message, BinaryReply reply) {
        handlerThread = QThread::currentThread();
        reply(message);
    });
    ReplyRecord record;
    std::thread sender([&] { messenger.send("c", {7}, recordInto(record)); });
    // The join finishes before the main loop has run, so send must not wait for delivery; if it
    // did, both threads would block here forever.
    sender.join();
    ASSERT_TRUE(waitUntil([&] { return record.count == 1; }));
    EXPECT_EQ(handlerThread, mainThread());
    EXPECT_EQ(record.thread, mainThread());
    EXPECT_EQ(record.bytes, Bytes{7});
}

TEST(EventLoopMessenger, HandlerRunsOutsideSendAndReplyArrivesAfterTheHandlerReturned) {
    EventLoopMessenger messenger;
    bool handlerRan = false;
    bool handlerFinished = false;
    messenger.setMessageHandler("c", [&](Bytes, BinaryReply reply) {
        handlerRan = true;
        // The flag is set only after this call, and the sender's callback copies it. It would copy
        // false if the reply were delivered straight from here.
        reply({1});
        handlerFinished = true;
    });
    std::optional<bool> finishedWhenReplied;
    messenger.send("c", {}, [&](Bytes) { finishedWhenReplied = handlerFinished; });
    EXPECT_FALSE(handlerRan);
    ASSERT_TRUE(waitUntil([&] { return finishedWhenReplied.has_value(); }));
    EXPECT_TRUE(*finishedWhenReplied);
}

TEST(EventLoopMessenger, KeepsTheOrderOfMessages) {
    EventLoopMessenger messenger;
    std::vector<int> seen;
    messenger.setMessageHandler("c", [&seen](Bytes message, BinaryReply reply) {
        seen.push_back(message.at(0));
        reply({});
    });
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) {
        // A sender may pass no callback; the handler still gets a reply function that it can call.
        messenger.send("c", {static_cast<std::uint8_t>(i)}, nullptr);
        expected.push_back(i);
    }
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 50; }));
    EXPECT_EQ(seen, expected);
}

TEST(EventLoopMessenger, RunsOneHandlerAtATimeEvenThroughANestedEventLoop) {
    EventLoopMessenger messenger;
    int active = 0;
    int maxActive = 0;
    std::vector<int> started;
    messenger.setMessageHandler("c", [&](Bytes message, BinaryReply reply) {
        // Counts the handlers running at this moment. If the second message were handled inside
        // the nested loop, the maximum would reach 2.
        maxActive = std::max(maxActive, ++active);
        started.push_back(message.at(0));
        if (message.at(0) == 1) {
            // While this handler runs, the second message arrives and the loop spins.
            messenger.send("c", {2}, nullptr);
            bool markerRan = false;
            // Posted after message 2, so once the marker has run, the loop has already had its
            // chance to deliver that message.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&markerRan] { markerRan = true; },
                Qt::QueuedConnection);
            EXPECT_TRUE(waitUntil([&] { return markerRan; }));
            // One more pass catches a delivery that was put off and posted again.
            processPostedEvents();
            EXPECT_EQ(started, std::vector<int>{1});
        }
        --active;
        reply({});
    });
    messenger.send("c", {1}, nullptr);
    // Message 2 was held back, not lost: it is handled once the first handler has returned.
    ASSERT_TRUE(waitUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_EQ(maxActive, 1);
}

TEST(EventLoopMessenger, ReplyFromAWorkerThreadArrivesOnTheMainThread) {
    EventLoopMessenger messenger;
    std::thread worker;
    messenger.setMessageHandler("c", [&worker](Bytes, BinaryReply reply) {
        // The handler returns without having replied. That must not count as a dropped reply,
        // because the worker still holds the reply function.
        worker = std::thread([reply = std::move(reply)] { reply({9, 9}); });
    });
    ReplyRecord record;
    messenger.send("c", {}, recordInto(record));
    ASSERT_TRUE(waitUntil([&] { return record.count == 1; }));
    // The handler assigns the thread while the loop spins, so joining before the wait would find
    // no thread to join. It must be joined before it goes out of scope, or the program terminates.
    worker.join();
    EXPECT_EQ(record.thread, mainThread());
    EXPECT_EQ(record.bytes, (Bytes{9, 9}));
}

TEST(EventLoopMessenger, EveryMessageGetsExactlyOneReply) {
    // One handler behaviour and the single reply it must lead to. The first reply wins, so {1}
    // then {2} gives {1}. A handler that drops its reply or throws before using it gives the empty
    // reply, while a throw after replying leaves {3} as it was.
    struct Case {
        const char* name;
        std::function<void(BinaryReply)> handle;
        Bytes expected;
    };
    std::vector<BinaryReply> kept;
    const std::vector<Case> cases = {
        {"replies twice",
         [](BinaryReply reply) {
             reply({1});
             reply({2});
         },
         {1}},
        {"drops the reply", [](BinaryReply) {}, {}},
        {"throws", [](BinaryReply) { throw std::runtime_error("handler fault"); }, {}},
        {"throws after replying",
         [](BinaryReply reply) {
             reply({3});
             throw std::runtime_error("handler fault");
         },
         {3}},
    };
    for (const Case& testCase : cases) {
        // A new messenger for each case, so that no queued work carries over from the one before.
        EventLoopMessenger messenger;
        messenger.setMessageHandler(
            "c", [&testCase](Bytes, BinaryReply reply) { testCase.handle(std::move(reply)); });
        ReplyRecord record;
        messenger.send("c", {}, recordInto(record));
        // Waits for at least one reply, not exactly one, so that an early duplicate fails the
        // count below rather than timing out here.
        ASSERT_TRUE(waitUntil([&] { return record.count >= 1; })) << testCase.name;
        // Lets a late second reply arrive before the count is checked.
        processPostedEvents();
        EXPECT_EQ(record.count, 1) << testCase.name;
        EXPECT_EQ(record.bytes, testCase.expected) << testCase.name;
    }
}

TEST(EventLoopMessenger, KeepsDeliveringAfterAHandlerThrew) {
    EventLoopMessenger messenger;
    int calls = 0;
    messenger.setMessageHandler("c", [&calls](Bytes, BinaryReply reply) {
        if (++calls == 1) {
            // The messenger has to catch this: the handler is called from the event loop, and Qt
            // doesn't support exceptions passing through it.
            throw std::runtime_error("first call fails");
        }
        reply({5});
    });
    ReplyRecord first;
    ReplyRecord second;
    messenger.send("c", {}, recordInto(first));
    // Both messages are queued before the loop runs, so this one is already waiting when the first
    // handler throws.
    messenger.send("c", {}, recordInto(second));
    ASSERT_TRUE(waitUntil([&] { return second.count == 1; }));
    EXPECT_EQ(first.bytes, Bytes{});
    EXPECT_EQ(second.bytes, Bytes{5});
}

TEST(EventLoopMessenger, RemovedHandlerIsNoLongerCalled) {
    EventLoopMessenger messenger;
    int calls = 0;
    messenger.setMessageHandler("c", [&calls](Bytes, BinaryReply reply) {
        ++calls;
        reply({1});
    });
    // A null handler removes the registration, and the channel then behaves as if it had never had
    // one.
    messenger.setMessageHandler("c", nullptr);
    ReplyRecord record;
    messenger.send("c", {}, recordInto(record));
    ASSERT_TRUE(waitUntil([&] { return record.count == 1; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(record.bytes, Bytes{});
}

TEST(EventLoopMessenger, DestroyedMessengerDropsWhatIsQueued) {
    ReplyRecord record;
    // Lives outside the scope so that it can be called after the messenger is destroyed.
    channel::BinaryReply keptReply;
    {
        EventLoopMessenger messenger;
        messenger.setMessageHandler(
            "c", [&keptReply](Bytes, BinaryReply reply) { keptReply = std::move(reply); });
        messenger.send("c", {}, recordInto(record));
        // Ends with the first message handled but unanswered, its reply function moved out to the
        // test.
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(keptReply); }));
        // The loop doesn't run again before the scope ends, so this message is still queued when
        // the messenger is destroyed.
        messenger.send("c", {}, recordInto(record));
    }
    // A reply given after the messenger is gone goes nowhere, and nothing crashes.
    keptReply({1});
    // Letting go of a reply can itself produce an empty reply, so this must stay silent too once
    // the messenger is gone.
    keptReply = nullptr;
    processPostedEvents();
    // Both messages share this record, so zero covers the late reply to the first and the
    // undelivered second.
    EXPECT_EQ(record.count, 0);
}

TEST(EventLoopMessenger, CarriesMethodChannels) {
    EventLoopMessenger messenger;
    channel::MethodChannel(messenger, "loopcatch")
        .setMethodCallHandler(
            [](const channel::MethodCall& call, std::unique_ptr<channel::MethodResult> result) {
                // Other methods let the result go unanswered. The caller then sees
                // MethodNotImplemented, which is what an empty reply stands for in the method
                // codec.
                if (call.methodName() == "read") {
                    result->success(std::vector<std::uint8_t>(3200, 1));
                }
            });
    std::optional<channel::MethodResponse> read;
    std::optional<channel::MethodResponse> other;
    const channel::MethodChannel caller(messenger, "loopcatch");
    caller.invokeMethod("read", channel::EncodableMap{{"source", "mic"}},
                        [&read](channel::MethodResponse response) { read = response; });
    caller.invokeMethod("unknown", {},
                        [&other](channel::MethodResponse response) { other = response; });
    ASSERT_TRUE(waitUntil([&] { return read && other; }));
    EXPECT_EQ(*read,
              channel::MethodResponse(channel::MethodSuccess{std::vector<std::uint8_t>(3200, 1)}));
    EXPECT_EQ(*other, channel::MethodResponse(channel::MethodNotImplemented{}));
}

}  // namespace
}  // namespace tandiq::host
