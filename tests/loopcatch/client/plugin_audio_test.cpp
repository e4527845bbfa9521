/*
 * Runs the recording, capture and speech services end to end, in real time. Each test wraps the
 * fixture's client in one service and watches what comes out: the recorded file, a byte count or a
 * completion. The plug-in must be registered before the first call, so SetUp does it and a failure
 * there skips the test body. Since no fake clock is involved, the waits carry time limits instead
 * of steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/audio/file_mic_recording_service.h"
#include "core/services/audio/plugin_capture_services.h"
#include "core/services/audio/sapi_text_to_speech_service.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "engine/host/event_loop_messenger.h"
#include "loaded_plugin.h"
#include "signal_tools.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

// The application's audio services over the real plug-in library, loaded as
// the engine loads it, on the engine's messenger, against the private
// PulseAudio of the "pulseaudio" fixture.
namespace tandiq {
namespace {

using namespace std::chrono_literals;

class PluginAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopcatch::testing::RegisteredPlugin plugin =
            loopcatch::testing::registerPluginLibrary(*messenger, LOOPCATCH_PLUGIN_PATH);
        // The handle is checked before it is moved, and the loader's own failure text is shown
        // when it is empty.
        ASSERT_TRUE(plugin.handle) << plugin.failure;
        registrar = std::move(plugin.handle);
    }

    // The registrar is declared after the messenger it was registered on, so it is destroyed
    // first, and the client goes before both.
    std::shared_ptr<host::EventLoopMessenger> messenger =
        std::make_shared<host::EventLoopMessenger>();
    std::unique_ptr<channel::PluginRegistrarHandle> registrar;
    loopcatch::Loopcatch client{messenger, std::make_shared<TimerSleeper>()};
    QTemporaryDir folder;
};

TEST_F(PluginAudioTest, TheRecordingHoldsWhatTheMicrophoneHeard) {
    const char* fifo = std::getenv("TANDIQ_TEST_MIC_FIFO");
    // Without the variable the test fails rather than being skipped.
    ASSERT_NE(fifo, nullptr);
    auto mic = std::make_shared<PluginMicCaptureService>(client);
    FileMicRecordingService recordings(
        mic, [this] { return folder.path(); }, std::make_shared<SystemClock>());
    const auto recording = test::runTask(recordings.start());

    const std::vector<std::uint8_t> pattern = loopcatch::testing::noiseWithoutZeros(8000, 7);
    // The pipe source blocks the writer until the server reads; write aside.
    std::thread speaker([&] {
        std::ofstream microphone(fifo, std::ios::binary);
        microphone.write(reinterpret_cast<const char*>(pattern.data()),
                         static_cast<std::streamsize>(pattern.size()));
    });
    const auto recorded = [&] {
        // The file is opened anew for each look to see what has been added. One that cannot be
        // opened yet counts as empty, so the wait goes on.
        QFile file(recording->path());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    // The file is written chunk by chunk as the polls bring the audio.
    const bool heard = test::waitUntil(
        [&] { return loopcatch::testing::containsPatternAroundZeros(recorded(), pattern); }, 15s);
    // The result is kept in a variable and the thread joined before anything is checked: leaving
    // the test with a joinable std::thread would end the process.
    speaker.join();
    EXPECT_TRUE(heard) << "recorded " << recorded().size() << " bytes";
    EXPECT_TRUE(test::runTask(recording->stop()));
    // Checked again after the stop, which must not lose or damage what was already recorded.
    EXPECT_TRUE(loopcatch::testing::containsPatternAroundZeros(recorded(), pattern));
}

TEST_F(PluginAudioTest, SystemAudioCaptureDeliversChunksUntilCancelled) {
    WindowsLoopcatchService loopback(client);
    // The listener adds to this local by reference, so the subscription is cancelled before the
    // test returns.
    std::size_t bytes = 0;
    Subscription subscription =
        loopback.capture().listen([&](const PcmChunk& chunk) { bytes += chunk.size(); });
    // Nothing plays: the gap rule still fills the stream with silence.
    ASSERT_TRUE(test::waitUntil([&] { return bytes >= 6400; }, 10s));
    test::runTask(subscription.cancel());
    // The source is stopped: a read now finds nothing buffered.
    EXPECT_TRUE(test::runTask(client.read(QStringLiteral("loopback"))).isEmpty());
}

TEST_F(PluginAudioTest, SpeakingEndsByItselfOrWhenStopped) {
    SapiTextToSpeechService speech(client);
    // Nobody stops this first speech, so it must complete by itself within 20 seconds.
    test::runTask(speech.speak(QStringLiteral("Tell me about yourself.")), 20s);

    SharedCompletion spoken;
    SharedCompletion::completeWhenDone(
        speech.speak(QStringLiteral("This is a long question that would take a good while to "
                                    "read aloud, sentence after sentence, if nobody stopped it.")),
        spoken);
    // The stop has to hit a voice that is already talking, so the plug-in is asked directly until
    // it answers true.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return test::runTask(client.invoke("isSpeaking", channel::EncodableValue())) ==
                   channel::EncodableValue(true);
        },
        10s));
    test::runTask(speech.stop());
    EXPECT_TRUE(test::waitUntil([&] { return spoken.isCompleted(); }, 5s));
}

}  // namespace
}  // namespace tandiq
