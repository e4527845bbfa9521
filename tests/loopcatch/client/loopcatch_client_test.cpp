/*
 * Checks the client's calls, speech polling and audio streams against a scripted plug-in, with a
 * fake clock in place of real waiting. A call goes from the client through the messenger to the
 * plug-in, which logs it and answers from its queue for that method. Tests move the polling loops
 * by hand: they wait until a sleep is pending, advance the clock by 100 ms, then wait for the
 * logged calls or recorded values that should follow. Advancing before the sleep is pending would
 * break that order.
 */
#include <gtest/gtest.h>

#include "loopcatch/client/loopcatch.h"
#include "loopcatch/client/platform_exception.h"
#include "scripted_plugin.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace loopcatch {
namespace {

using namespace std::chrono_literals;
using tandiq::PcmChunk;
using tandiq::channel::MethodResult;
using tandiq::test::processPostedEvents;
using tandiq::test::runTask;
using tandiq::test::waitUntil;

class LoopcatchClientTest : public ::testing::Test {
protected:
    // Declaration order matters: the plug-in is built on the messenger, the sleeper on the clock
    // and the client on both the messenger and the sleeper. Destruction runs in reverse, so each
    // user goes before what it uses.
    std::shared_ptr<tandiq::host::EventLoopMessenger> messenger =
        std::make_shared<tandiq::host::EventLoopMessenger>();
    testing::ScriptedPlugin plugin{*messenger};
    std::shared_ptr<tandiq::test::FakeClock> clock = std::make_shared<tandiq::test::FakeClock>();
    std::shared_ptr<tandiq::test::FakeSleeper> sleeper =
        std::make_shared<tandiq::test::FakeSleeper>(clock);
    Loopcatch client{messenger, sleeper};

    // Lets the next 100 ms pass once the poller sleeps, and waits for the calls it makes.
    void nextPass(std::size_t callsAfter) {
        // callsAfter is the total logged since the test began, not the number of new calls. With
        // "start" as call 1, the first pass of a stream waits for 2.
        ASSERT_TRUE(waitUntil([&] { return clock->pendingSleeps() == 1; }));
        clock->advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return plugin.calls().size() >= callsAfter; }));
    }

    // Cancels the subscription and lets the pass that sleeps meanwhile end.
    void cancelAndWait(tandiq::Subscription subscription) {
        tandiq::SharedCompletion cancelled;
        tandiq::SharedCompletion::completeWhenDone(subscription.cancel(), cancelled);
        ASSERT_TRUE(waitUntil([&] { return clock->pendingSleeps() == 1; }));
        // Cancelling must not finish while a pass still sleeps; only the clock step below lets it
        // end.
        EXPECT_FALSE(cancelled.isCompleted());
        clock->advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return cancelled.isCompleted(); }));
    }
};

TEST_F(LoopcatchClientTest, CallsCarryTheirArgumentsAndRepliesComeBack) {
    plugin.scriptBytes({1, 2, 3});
    runTask(client.start(QStringLiteral("mic")));
    EXPECT_EQ(runTask(client.read(QStringLiteral("mic"))), PcmChunk("\x01\x02\x03", 3));
    // A null reply and an empty list are both an empty read.
    EXPECT_EQ(runTask(client.read(QStringLiteral("mic"))), PcmChunk());
    // Replies are queued by method name alone, so this empty list answers the next read whatever
    // its source.
    plugin.scriptBytes({});
    EXPECT_EQ(runTask(client.read(QStringLiteral("loopback"))), PcmChunk());
    runTask(client.stop(QStringLiteral("mic")));
    runTask(client.stopSpeaking());
    EXPECT_EQ(plugin.calls(),
              (std::vector<std::string>{"start:mic", "read:mic", "read:mic", "read:loopback",
                                        "stop:mic", "stopSpeaking"}));
}

TEST_F(LoopcatchClientTest, AnErrorReplyThrowsItsCodeAndMessage) {
    plugin.scriptError("start", "start_failed", "IAudioClient::Initialize failed (0x88890008)");
    try {
        runTask(client.start(QStringLiteral("loopback")));
        FAIL() << "start must fail";
    } catch (const PlatformException& error) {
        EXPECT_EQ(error.code(), "start_failed");
        EXPECT_EQ(error.message(), "IAudioClient::Initialize failed (0x88890008)");
    }
}

TEST_F(LoopcatchClientTest, WithoutThePlugInEveryCallFailsAsMissing) {
    // Two routes lead to the same exception: a messenger on which no plug-in listens, and a
    // plug-in that answers "not implemented".
    Loopcatch alone(std::make_shared<tandiq::host::EventLoopMessenger>(), sleeper);
    EXPECT_THROW(runTask(alone.start(QStringLiteral("mic"))), MissingPluginException);
    plugin.script("read", [](MethodResult& result) { result.notImplemented(); });
    EXPECT_THROW(runTask(client.read(QStringLiteral("mic"))), MissingPluginException);
}

TEST_F(LoopcatchClientTest, SpeakAsksEvery100MsUntilTheVoiceIsDone) {
    // The answers are used in this order: true, true, false. Each true costs one 100 ms sleep and
    // the false ends the speech, which makes three questions and two sleeps.
    for (const bool speaking : {true, true, false}) {
        plugin.script("isSpeaking", [speaking](MethodResult& result) { result.success(speaking); });
    }
    tandiq::SharedCompletion spoken;
    tandiq::SharedCompletion::completeWhenDone(client.speak(QStringLiteral("Tell me about you")),
                                               spoken);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(waitUntil([&] { return clock->pendingSleeps() == 1; }));
        EXPECT_FALSE(spoken.isCompleted());
        clock->advance(100ms);
    }
    ASSERT_TRUE(waitUntil([&] { return spoken.isCompleted(); }));
    EXPECT_EQ(plugin.calls(), (std::vector<std::string>{"speak:Tell me about you", "isSpeaking",
                                                        "isSpeaking", "isSpeaking"}));
    EXPECT_EQ(sleeper->requested(), (std::vector<std::chrono::milliseconds>{100ms, 100ms}));

    // The clock is not advanced for this call, so a refused speak has to fail without any polling
    // wait.
    plugin.scriptError("speak", "speak_failed", "SpVoice failed (0x80004005)");
    EXPECT_THROW(runTask(client.speak(QStringLiteral("x"))), PlatformException);
}

TEST_F(LoopcatchClientTest, TheStreamPollsSkipsEmptyReadsAndStopsWhenCancelled) {
    tandiq::test::StreamRecorder<PcmChunk> recorder;
    // Three reads but only two values: the empty middle one is logged as a call and never reaches
    // the listener.
    plugin.scriptBytes({1, 0});
    plugin.scriptBytes({});
    plugin.scriptBytes({2, 0, 3, 0});
    recorder.listenTo(client.stream(QStringLiteral("mic")));
    // Only "start" is logged before the first sleep; the first read comes after 100 ms, so the
    // passes below wait for 2, 3 and 4 calls.
    ASSERT_TRUE(waitUntil([&] { return plugin.calls().size() == 1; }));
    nextPass(2);
    nextPass(3);
    nextPass(4);
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 2; }));
    EXPECT_EQ(recorder.values,
              (std::vector<PcmChunk>{PcmChunk("\x01\x00", 2), PcmChunk("\x02\x00\x03\x00", 4)}));
    cancelAndWait(recorder.subscription);
    // cancel() finished only after "stop" was answered.
    EXPECT_EQ(plugin.calls(), (std::vector<std::string>{"start:mic", "read:mic", "read:mic",
                                                        "read:mic", "stop:mic"}));
    EXPECT_EQ(recorder.errors, std::vector<std::string>{});
}

TEST_F(LoopcatchClientTest, PausingTheListenerStopsThePolling) {
    tandiq::test::StreamRecorder<PcmChunk> recorder;
    recorder.listenTo(client.stream());
    nextPass(2);
    recorder.subscription.pause();
    // The pass that was sleeping ends without reading, and no other begins.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingSleeps() == 1; }));
    clock->advance(100ms);
    // Runs whatever the ended sleep has posted, so that the zero below means no new pass began,
    // not that it is still waiting in the event queue.
    processPostedEvents();
    EXPECT_EQ(clock->pendingSleeps(), 0u);
    EXPECT_EQ(plugin.calls().size(), 2u);
    recorder.subscription.resume();
    // The clock stands still between resume and this call: a resumed poller reads at once instead
    // of sleeping first.
    ASSERT_TRUE(waitUntil([&] { return plugin.calls().size() == 3; }));
    EXPECT_EQ(plugin.calls().back(), "read:loopback");
    cancelAndWait(recorder.subscription);
    EXPECT_EQ(plugin.calls().back(), "stop:loopback");
}

TEST_F(LoopcatchClientTest, AFailedStartEndsTheStreamWithoutStop) {
    plugin.scriptError("start", "start_failed", "GetDefaultAudioEndpoint failed (0x80070490)");
    tandiq::test::StreamRecorder<PcmChunk> recorder;
    recorder.listenTo(client.stream(QStringLiteral("loopback")));
    // The stream still closes after its error, and "stop" is not sent for a source that never
    // started.
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("start_failed"), std::string::npos);
    EXPECT_EQ(plugin.calls(), std::vector<std::string>{"start:loopback"});
}

TEST_F(LoopcatchClientTest, AFailedReadSendsStopThenEndsTheStreamWithTheError) {
    plugin.scriptError("read", "read_failed", "device lost");
    tandiq::test::StreamRecorder<PcmChunk> recorder;
    recorder.listenTo(client.stream(QStringLiteral("mic")));
    // One clock step brings two calls here, the failed read and the "stop" that follows it, so the
    // total goes from 1 to 3.
    nextPass(3);
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }));
    EXPECT_EQ(plugin.calls(), (std::vector<std::string>{"start:mic", "read:mic", "stop:mic"}));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("device lost"), std::string::npos);
}

// The poller behind a stream holds its own copy of the client, and with it the
// client's sleeper: while that sleeper lives, so does a poller.
TEST_F(LoopcatchClientTest, ThePollerLivesWhileItsStreamIsHeldOrListenedTo) {
    auto ownSleeper = std::make_shared<tandiq::test::FakeSleeper>(clock);
    const std::weak_ptr<tandiq::test::FakeSleeper> poller = ownSleeper;
    {
        // The temporary client dies at the end of this statement and the sleeper was moved into
        // it, so from then on only the stream can keep the sleeper alive.
        const tandiq::Stream<PcmChunk> stream =
            Loopcatch(messenger, std::move(ownSleeper)).stream(QStringLiteral("mic"));
        // Pending events run before each check of the weak pointer, so a release or a start still
        // waiting in the queue cannot distort the result.
        processPostedEvents();
        EXPECT_FALSE(poller.expired()) << "the handle holds the poller";
    }
    processPostedEvents();
    EXPECT_TRUE(poller.expired()) << "a stream dropped unlistened frees its poller";
    EXPECT_TRUE(plugin.calls().empty()) << "nothing starts before a listener";

    // The earlier move left this pointer empty, so the second half needs a new sleeper. It shares
    // the fixture's clock, which is why nextPass can drive it.
    ownSleeper = std::make_shared<tandiq::test::FakeSleeper>(clock);
    const std::weak_ptr<tandiq::test::FakeSleeper> listened = ownSleeper;
    tandiq::test::StreamRecorder<PcmChunk> recorder;
    recorder.listenTo(Loopcatch(messenger, std::move(ownSleeper)).stream(QStringLiteral("mic")));
    nextPass(2);
    EXPECT_FALSE(listened.expired()) << "the listener holds the poller";
    cancelAndWait(recorder.subscription);
    processPostedEvents();
    EXPECT_TRUE(listened.expired()) << "the listener gone, so is the poller";
}

}  // namespace
}  // namespace loopcatch
