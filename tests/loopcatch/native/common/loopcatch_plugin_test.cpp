/*
 * Drives the plug-in through its method channel against fake devices, voices and a fake clock, so
 * each test decides when capture cycles run and what they deliver. Replies are compared whole, and
 * the counters on devices and voices show what happened behind them. The two sources keep separate
 * captures and buffers, while speech goes through one voice made by the first successful speak.
 * Tests that stop a running capture or drop the registrar call clock->release() first.
 */
#include "loopcatch/native/common/loopcatch_plugin.h"

#include <gtest/gtest.h>

#include "fake_platform_plugin.h"
#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using tandiq::channel::EncodableList;
using tandiq::channel::EncodableValue;
using tandiq::channel::MethodError;
using tandiq::channel::MethodNotImplemented;
using tandiq::channel::MethodResponse;
using tandiq::channel::MethodSuccess;
using testing::bytesReply;
using testing::countingSamples;
using testing::kNullSuccess;
using testing::mapOf;

// gtest builds a new fixture for each test, so the fakes and their counters start over every time.
class LoopcatchPluginTest : public ::testing::Test, public testing::FakePlatformPlugin {};

TEST_F(LoopcatchPluginTest, AnswersTheLoopcatchChannel) {
    EXPECT_TRUE(messenger.hasHandler("loopcatch"));
}

// The microphone needs a map with the string key "source" and exactly the string "mic" as its
// value. Anything else, wrong types included, falls back to system audio instead of failing.
TEST_F(LoopcatchPluginTest, OnlyExactlyMicChoosesTheMicrophone) {
    struct SourceCase {
        const char* name;
        EncodableValue arguments;
        CaptureSource chosen;
    };
    const SourceCase cases[] = {
        {"mic", mapOf({{"source", "mic"}}), CaptureSource::Microphone},
        {"mic among other entries", mapOf({{"other", 1}, {"source", "mic"}, {"text", "x"}}),
         CaptureSource::Microphone},
        {"upper-case MIC", mapOf({{"source", "MIC"}}), CaptureSource::System},
        {"loopback", mapOf({{"source", "loopback"}}), CaptureSource::System},
        {"mic with a space", mapOf({{"source", "mic "}}), CaptureSource::System},
        {"numeric source", mapOf({{"source", 7}}), CaptureSource::System},
        {"source that is a list", mapOf({{"source", EncodableList{"mic"}}}), CaptureSource::System},
        {"non-string key", mapOf({{1, "mic"}}), CaptureSource::System},
        {"empty map", mapOf({}), CaptureSource::System},
        {"no arguments", EncodableValue(), CaptureSource::System},
        {"a bare string", EncodableValue("mic"), CaptureSource::System},
        {"a list", EncodableValue(EncodableList{"source", "mic"}), CaptureSource::System},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client.call("start", c.arguments), kNullSuccess);
        ASSERT_FALSE(devices->sources().empty());
        EXPECT_EQ(devices->sources().back(), c.chosen);
        clock->release();
        // The same arguments pick the same source. Left running, it would make the next start of
        // that source create no device, and back() would only repeat an earlier choice.
        EXPECT_EQ(client.call("stop", c.arguments), kNullSuccess);
    }
}

TEST_F(LoopcatchPluginTest, ReadBeforeStartIsAnEmptyByteListNeverNull) {
    EXPECT_EQ(client.callWithSource("read", "loopback"), bytesReply({}));
    EXPECT_EQ(client.callWithSource("read", "mic"), bytesReply({}));
    EXPECT_EQ(client.call("read"), bytesReply({}));
}

TEST_F(LoopcatchPluginTest, ReadReturnsWhatTheSourceCaptured) {
    devices->setDrain([](PacketSink& sink) {
        // 160 samples of two bytes are 320 bytes, exactly the 10 ms that each cycle advances the
        // clock, so no silence is filled in between.
        sink.AppendPacket(countingSamples(0, 160));
        return true;
    });
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    ASSERT_TRUE(clock->runCycles(1, milliseconds(10)));
    EXPECT_EQ(client.callWithSource("read", "mic"), bytesReply(countingSamples(0, 160)));
    EXPECT_EQ(client.callWithSource("read", "loopback"), bytesReply({}));
}

TEST_F(LoopcatchPluginTest, ReadsAfterTwelveSecondsReturnExactlyTenSeconds) {
    // Shared ownership keeps one running count however often the drain is copied, so the samples
    // continue from cycle to cycle.
    auto next = std::make_shared<std::uint32_t>(0);
    devices->setDrain([next](PacketSink& sink) {
        sink.AppendPacket(countingSamples(*next, 160));
        *next += 160;
        return true;
    });
    ASSERT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    ASSERT_TRUE(clock->runCycles(1200, milliseconds(10)));
    const std::size_t keptFrames = kBufferCapacityBytes / 2;
    // 1200 cycles deliver 192,000 samples and the cap keeps 160,000, so the reply starts at sample
    // 32,000, the oldest one kept.
    EXPECT_EQ(client.callWithSource("read", "loopback"),
              bytesReply(countingSamples(1200 * 160 - keptFrames, keptFrames)));
    // A read hands over the buffer and leaves it empty.
    EXPECT_EQ(client.callWithSource("read", "loopback"), bytesReply({}));
}

TEST_F(LoopcatchPluginTest, ReadsAfterTwelveSilentSecondsReturnTenSecondsOfZeros) {
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    // One late cycle without packets must fill the whole gap by itself: twelve seconds of silence,
    // cut to the ten that fit.
    ASSERT_TRUE(clock->runCycles(1, seconds(12)));
    EXPECT_EQ(client.callWithSource("read", "mic"),
              bytesReply(std::vector<std::uint8_t>(kBufferCapacityBytes, 0)));
}

TEST_F(LoopcatchPluginTest, FailedStartRepliesStartFailedWithTheStepText) {
    devices->setOpenFailure("GetDefaultAudioEndpoint failed (0x80070490)");
    EXPECT_EQ(client.callWithSource("start", "mic"),
              MethodResponse(
                  MethodError{"start_failed", "GetDefaultAudioEndpoint failed (0x80070490)", {}}));
    EXPECT_EQ(client.callWithSource("read", "mic"), bytesReply({}));
    devices->setOpenFailure("");
    EXPECT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    // Both attempts count: the failed start leaves no capture behind, so the second one creates a
    // new device instead of taking the source for running.
    EXPECT_EQ(devices->created(), 2);
}

TEST_F(LoopcatchPluginTest, StartOfARunningSourceSucceedsWithoutRestarting) {
    ASSERT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    EXPECT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    EXPECT_EQ(devices->created(), 1);
}

TEST_F(LoopcatchPluginTest, StopEndsCaptureAndDiscardsItsAudio) {
    devices->setDrain([](PacketSink& sink) {
        sink.AppendPacket(countingSamples(0, 160));
        return true;
    });
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    ASSERT_TRUE(clock->runCycles(3, milliseconds(10)));
    clock->release();
    EXPECT_EQ(client.callWithSource("stop", "mic"), kNullSuccess);
    EXPECT_EQ(devices->stopped(), 1);
    // The three cycles left 960 bytes unread; stop drops them rather than keeping them for a later
    // read.
    EXPECT_EQ(client.callWithSource("read", "mic"), bytesReply({}));
    // Stopping what never ran is fine too.
    EXPECT_EQ(client.callWithSource("stop", "loopback"), kNullSuccess);
}

TEST_F(LoopcatchPluginTest, SpeechQueriesBeforeAnySpeakCreateNoVoice) {
    EXPECT_EQ(client.call("isSpeaking"), MethodResponse(MethodSuccess{EncodableValue(false)}));
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
    EXPECT_EQ(voices->created, 0);
}

TEST_F(LoopcatchPluginTest, SpeakQueuesTheTextOnOneVoice) {
    EXPECT_EQ(client.call("speak", mapOf({{"text", "Tell me about yourself."}})), kNullSuccess);
    voices->speaking = true;
    EXPECT_EQ(client.call("isSpeaking"), MethodResponse(MethodSuccess{EncodableValue(true)}));
    // The extra "source" entry is ignored, and a speak during speech goes to the voice that
    // already exists.
    EXPECT_EQ(client.call("speak", mapOf({{"text", "Next."}, {"source", "mic"}})), kNullSuccess);
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
    voices->speaking = false;
    EXPECT_EQ(client.call("isSpeaking"), MethodResponse(MethodSuccess{EncodableValue(false)}));

    EXPECT_EQ(voices->created, 1);
    EXPECT_EQ(voices->spoken, (std::vector<std::string>{"Tell me about yourself.", "Next."}));
    // Only the stopSpeaking call is counted: the second speak, made while the voice was talking,
    // issued no stop of its own.
    EXPECT_EQ(voices->stops, 1);
    EXPECT_TRUE(devices->sources().empty());  // speech never touches a capture
}

TEST_F(LoopcatchPluginTest, SpeakWithoutTextSpeaksTheEmptyText) {
    // No arguments, no "text" key and a text that is not a string all count as empty text, which
    // still reaches the voice instead of being refused.
    const EncodableValue withoutText[] = {EncodableValue(), mapOf({}), mapOf({{"text", 5}})};
    for (const EncodableValue& arguments : withoutText) {
        EXPECT_EQ(client.call("speak", arguments), kNullSuccess);
    }
    EXPECT_EQ(voices->spoken, (std::vector<std::string>{"", "", ""}));
}

TEST_F(LoopcatchPluginTest, FailedSpeakRepliesSpeakFailedAndKeepsTheVoice) {
    voices->speakFailure = "ISpVoice::Speak failed (0x80004001)";
    EXPECT_EQ(
        client.call("speak", mapOf({{"text", "Hello"}})),
        MethodResponse(MethodError{"speak_failed", "ISpVoice::Speak failed (0x80004001)", {}}));
    voices->speakFailure.clear();
    EXPECT_EQ(client.call("speak", mapOf({{"text", "Hello"}})), kNullSuccess);
    // A failed speak does not discard the voice, so the retry creates no second one.
    EXPECT_EQ(voices->created, 1);
}

TEST_F(LoopcatchPluginTest, FailedVoiceCreationIsTriedAgainOnTheNextSpeak) {
    voices->creationFailure = "SpVoice failed (0x80040154)";
    EXPECT_EQ(client.call("speak", mapOf({{"text", "Hello"}})),
              MethodResponse(MethodError{"speak_failed", "SpVoice failed (0x80040154)", {}}));
    // With no voice to ask, the answer is false rather than an error.
    EXPECT_EQ(client.call("isSpeaking"), MethodResponse(MethodSuccess{EncodableValue(false)}));
    voices->creationFailure.clear();
    EXPECT_EQ(client.call("speak", mapOf({{"text", "Hello"}})), kNullSuccess);
    EXPECT_EQ(voices->created, 1);
    EXPECT_EQ(voices->spoken, std::vector<std::string>{"Hello"});
}

// Method names match exactly, including case and trailing spaces, and an unknown one is turned
// down before it reaches a capture or a voice.
TEST_F(LoopcatchPluginTest, OtherMethodNamesAreNotImplemented) {
    for (const char* method :
         {"Start", "READ", "Stop", "Speak", "isspeaking", "stopspeaking", "", "open", "start "}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(client.callWithSource(method, "mic"), MethodResponse(MethodNotImplemented{}));
    }
    EXPECT_TRUE(devices->sources().empty());
    EXPECT_EQ(voices->created, 0);
}

TEST_F(LoopcatchPluginTest, GoesWithItsRegistrarVoiceFirstThenMicrophoneThenSystem) {
    ASSERT_EQ(client.call("speak", mapOf({{"text", "Hi"}})), kNullSuccess);
    ASSERT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    // -1 tells a callback that never ran apart from a voice released while no device was gone yet.
    int devicesGoneAtVoiceRelease = -1;
    voices->onDestroyed = [&] { devicesGoneAtVoiceRelease = devices->destroyed(); };

    clock->release();
    registrar.reset();

    EXPECT_EQ(voices->destroyed, 1);
    EXPECT_EQ(devicesGoneAtVoiceRelease, 0);
    // Loopback was started first, yet the microphone goes first: the order is the plug-in's own,
    // not that of the starts.
    EXPECT_EQ(devices->destroyedSources(),
              (std::vector<CaptureSource>{CaptureSource::Microphone, CaptureSource::System}));
    // No stop was called, so dropping the registrar must itself stop both captures.
    EXPECT_EQ(devices->stopped(), 2);
}

}  // namespace
}  // namespace loopcatch
