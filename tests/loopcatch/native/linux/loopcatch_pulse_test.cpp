// The plug-in library against a private PulseAudio: a null sink whose monitor
// is the loopback source, and a pipe source as the microphone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "loaded_plugin_test.h"
#include "signal_tools.h"

namespace loopcatch {
namespace {

using std::chrono::seconds;
using tandiq::channel::MethodError;
using tandiq::channel::MethodResponse;
using testing::kNullSuccess;
using testing::waitUntil;

constexpr const char* kQuestion = "Tell me about a time you solved a difficult problem at work.";
constexpr const char* kLongText =
    "Walk me through your last project from the first requirement to the final release, "
    "including the people you worked with, the trade-offs you made, the mistakes you "
    "learned from, and what you would do differently if you started it again today.";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The server reads the microphone's pipe only while something records, so
// audio an earlier test wrote and nobody recorded waits there for the next
// recording; reading it out beside the server starts a test from silence.
void emptyMicrophonePipe() {
    const std::string fifo = environment("TANDIQ_TEST_MIC_FIFO");
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
}

class PulseAudioPluginTest : public testing::LoadedPluginTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(environment("PULSE_SERVER").empty()) << "needs the pulseaudio fixture";
        emptyMicrophonePipe();
        loadPlugin(LOOPCATCH_PLUGIN_PATH);
    }
};

// What espeak-ng says for `text` with its default voice, as 16 kHz mono PCM.
std::vector<std::int16_t> referenceSpeech(const std::string& text) {
    char folderTemplate[] = "/tmp/loopcatch-reference-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        return {};
    }
    const std::string wav = std::string(folder) + "/speech.wav";
    const std::string raw = std::string(folder) + "/speech.raw";
    // `text` is one of this file's constants: nothing outside reaches the command.
    const std::string command = "espeak-ng -w '" + wav + "' '" + text + "' && sox '" + wav +
                                "' -t raw -r 16000 -c 1 -b 16 -e signed-integer -L '" + raw + "'";
    std::vector<std::int16_t> samples;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(raw, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        samples = testing::toSamples(bytes);
    }
    std::remove(raw.c_str());
    std::remove(wav.c_str());
    std::remove(folder);
    return samples;
}

TEST_F(PulseAudioPluginTest, ReadBeforeStartIsEmptyNeverNull) {
    EXPECT_TRUE(read("loopback").empty());
    EXPECT_TRUE(read("mic").empty());
}

TEST_F(PulseAudioPluginTest, SpeechPlayedIntoTheSinkComesBackThroughLoopback) {
    const std::vector<std::int16_t> reference = referenceSpeech(kQuestion);
    ASSERT_GT(reference.size(), 16000u) << "espeak-ng and sox made no reference";

    ASSERT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    ASSERT_EQ(speak(kQuestion), kNullSuccess);

    std::vector<std::uint8_t> captured;
    bool heardSpeech = false;
    std::size_t capturedWhenSilent = 0;
    const bool finished = readUntil(
        "loopback", captured,
        [&](const std::vector<std::uint8_t>& soFar) {
            if (!heardSpeech) {
                heardSpeech = isSpeaking();
                return false;
            }
            if (capturedWhenSilent == 0 && !isSpeaking()) {
                capturedWhenSilent = soFar.size();
            }
            // Half a second more after the voice fell silent.
            return capturedWhenSilent > 0 && soFar.size() >= capturedWhenSilent + 16000;
        },
        seconds(30));
    ASSERT_TRUE(finished) << "heard speech: " << heardSpeech << ", bytes: " << captured.size();
    EXPECT_EQ(client.callWithSource("stop", "loopback"), kNullSuccess);

    const std::vector<std::int16_t> samples = testing::toSamples(captured);
    ASSERT_GT(samples.size(), reference.size());
    // 100 ms windows, each found within 100 ms of where the previous one was.
    const std::vector<double> correlations =
        testing::windowCorrelations(reference, samples, 1600, 1600);
    ASSERT_GE(correlations.size(), 10u) << "the reference has seconds of speech";
    const auto matching = std::count_if(correlations.begin(), correlations.end(),
                                        [](double correlation) { return correlation > 0.9; });
    // Nearly every window: a window cut by a silence inserted for a late
    // packet matches less well.
    EXPECT_GE(static_cast<double>(matching), 0.8 * static_cast<double>(correlations.size()))
        << testing::describeCorrelations(correlations);
}

TEST_F(PulseAudioPluginTest, BytesWrittenIntoThePipeSourceComeBackThroughTheMicrophone) {
    const std::string fifo = environment("TANDIQ_TEST_MIC_FIFO");
    ASSERT_FALSE(fifo.empty());
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);

    const std::vector<std::uint8_t> pattern = testing::noiseWithoutZeros(8000, 42);  // 0.5 s
    {
        std::ofstream microphone(fifo, std::ios::binary);
        ASSERT_TRUE(microphone.is_open());
        microphone.write(reinterpret_cast<const char*>(pattern.data()),
                         static_cast<std::streamsize>(pattern.size()));
    }

    std::vector<std::uint8_t> captured;
    EXPECT_TRUE(readUntil(
        "mic", captured,
        [&](const auto& soFar) { return testing::containsPatternAroundZeros(soFar, pattern); },
        seconds(10)))
        << "captured " << captured.size() << " bytes";
    EXPECT_TRUE(read("loopback").empty()) << "the other source was never started";
    EXPECT_EQ(client.callWithSource("stop", "mic"), kNullSuccess);
    EXPECT_TRUE(read("mic").empty());
}

TEST_F(PulseAudioPluginTest, SourcesStayTimeContinuousWhileNothingArrives) {
    // The pipe source delivers nothing while nobody writes: the gap rule
    // keeps the stream in step with the clock.
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    std::vector<std::uint8_t> captured;
    ASSERT_TRUE(readUntil(
        "mic", captured, [](const auto& soFar) { return soFar.size() >= 8000; },  // 250 ms
        seconds(10)));
    EXPECT_EQ(captured, std::vector<std::uint8_t>(captured.size(), 0));
}

TEST_F(PulseAudioPluginTest, IsSpeakingFollowsTheVoiceAndStopSpeakingSilencesIt) {
    EXPECT_FALSE(isSpeaking());
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
    ASSERT_EQ(speak(kLongText), kNullSuccess);
    ASSERT_TRUE(waitUntil([&] { return isSpeaking(); }, seconds(5)));
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
    EXPECT_TRUE(waitUntil([&] { return !isSpeaking(); }, seconds(5)));
}

TEST_F(PulseAudioPluginTest, SecondSpeakCutsOffTheFirst) {
    ASSERT_EQ(speak(kLongText), kNullSuccess);
    ASSERT_TRUE(waitUntil([&] { return isSpeaking(); }, seconds(5)));
    ASSERT_EQ(speak("Next."), kNullSuccess);
    // The long text lasts about fifteen seconds; "Next." well under one.
    EXPECT_TRUE(waitUntil([&] { return !isSpeaking(); }, seconds(5)));
}

TEST_F(PulseAudioPluginTest, SpeakWithoutTextSilencesSpeechInProgress) {
    ASSERT_EQ(speak(kLongText), kNullSuccess);
    ASSERT_TRUE(waitUntil([&] { return isSpeaking(); }, seconds(5)));
    EXPECT_EQ(client.call("speak"), kNullSuccess);
    EXPECT_TRUE(waitUntil([&] { return !isSpeaking(); }, seconds(5)));
}

TEST_F(PulseAudioPluginTest, MicrophoneIsRefusedWhenTheDefaultSourceIsAMonitor) {
    const std::string server = environment("TANDIQ_TEST_PULSE_NO_MIC_SERVER");
    ASSERT_FALSE(server.empty()) << "needs the pulseaudio_no_mic fixture";
    setenv("PULSE_SERVER", server.c_str(), 1);

    const MethodResponse refused =
        MethodError{"start_failed", "GetDefaultAudioEndpoint failed (0x80070490)", {}};
    EXPECT_EQ(client.callWithSource("start", "mic"), refused);
    EXPECT_TRUE(read("mic").empty());
    // Tried anew, refused anew; system audio is unaffected.
    EXPECT_EQ(client.callWithSource("start", "mic"), refused);
    EXPECT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
}

TEST_F(PulseAudioPluginTest, WithoutASoundServerStartAndSpeakFail) {
    setenv("PULSE_SERVER", "unix:/nonexistent/loopcatch/native", 1);
    // PulseAudio's "connection refused" (6) in a failure code.
    EXPECT_EQ(
        client.callWithSource("start", "loopback"),
        MethodResponse(MethodError{"start_failed", "MMDeviceEnumerator failed (0xA0000006)", {}}));
    EXPECT_EQ(speak("Hello"), MethodResponse(MethodError{
                                  "speak_failed", "ISpVoice::Speak failed (0xA0000006)", {}}));
    EXPECT_FALSE(isSpeaking());
}

TEST_F(PulseAudioPluginTest, UnloadingStopsCaptureAndRemovesTheHandler) {
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);
    ASSERT_EQ(client.callWithSource("start", "loopback"), kNullSuccess);
    plugin.unload();
    EXPECT_FALSE(plugin.messenger().hasHandler("loopcatch"));
}

}  // namespace
}  // namespace loopcatch
