/*
 * Drives the voice-profile holder through the real capture, enrolment and sealing chain, with
 * speech going in at a pipe and a state and a file coming out. The fixture loads the plug-in,
 * registers it on the messenger its client talks through, and builds the holder over that client.
 * Each test first waits until the recording has started and only then begins to write speech, so
 * that none of it is spent before the enrolment listens. Progress is followed through the holder's
 * state, since the writer thread and the enrolment run at their own pace.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <QFile>

#include "core/services/audio/plugin_capture_services.h"
#include "core/services/secret_store/device_secret_store.h"
#include "core/services/secret_store/linux/secret_service_secret_cipher.h"
#include "core/services/speaker_id/sherpa_speaker_id_service.h"
#include "database_fixture.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "engine/host/event_loop_messenger.h"
#include "features/profile/presentation/voice_profile_cubit.h"
#include "loopcatch/native/common/loopcatch_plugin_c_api.h"
#include "speech_test_files.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

// Enrolments as the program runs them: espeak-ng speech written into the pipe
// source of the private PulseAudio, read through the real plug-in's
// microphone, the real enrolment worker with the tiny speaker model, and the
// voiceprint sealed through the Secret Service cipher of the private keyring.
namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

// Writes PCM into the microphone's pipe from a thread of its own (the pipe
// blocks its writer while the server does not read); stops when told.
class MicrophoneSpeaker {
public:
    explicit MicrophoneSpeaker(QByteArray pcm) : pcm_(std::move(pcm)) {
        const char* fifo = std::getenv("TANDIQ_TEST_MIC_FIFO");
        // On a FIFO, a non-blocking open for writing fails at once when nobody has it open for
        // reading, where a blocking one would hang the test. That failure and a missing variable
        // both leave -1: no thread is started and opened() is false.
        fd_ = fifo ? ::open(fifo, O_WRONLY | O_NONBLOCK) : -1;
        if (fd_ >= 0) {
            // Started in the constructor's body, when the flags declared below thread_ already
            // exist; speak() reads them from its first step.
            thread_ = std::thread([this] { speak(); });
        }
    }
    ~MicrophoneSpeaker() {
        // The order matters: the flag ends the loops, the join waits for the last write, and only
        // then is the descriptor closed. Closed earlier, the thread could write to a number
        // already reused for something else.
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool opened() const { return fd_ >= 0; }
    bool finished() const { return finished_; }

private:
    // A microphone delivers in real time: a tenth of a second every tenth of
    // a second (written faster, the capture's buffers overflow and drop).
    void speak() {
        // In bytes: 1600 samples of two bytes, a tenth of a second at 16 kHz.
        constexpr qsizetype kTenth = 3200;
        auto due = std::chrono::steady_clock::now();
        qsizetype written = 0;
        while (!stop_ && written < pcm_.size()) {
            std::this_thread::sleep_until(due);
            // The deadline moves on from the previous deadline and not from the present time, so
            // time spent writing does not add up to a drift. After a stall the slices follow each
            // other without a pause until the schedule is met again.
            due += std::chrono::milliseconds(100);
            // The last slice may be shorter: 8000 bytes go out as 3200, 3200 and 1600.
            const qsizetype end = std::min(pcm_.size(), written + kTenth);
            while (!stop_ && written < end) {
                pollfd ready{fd_, POLLOUT, 0};
                // Waits at most 50 ms at a time, so that a full pipe cannot keep the destructor
                // waiting: after each timeout the loop looks at stop_ again.
                if (::poll(&ready, 1, 50) <= 0) {
                    continue;
                }
                const ssize_t n =
                    ::write(fd_, pcm_.constData() + written, static_cast<size_t>(end - written));
                // A pipe may take only part of a slice; the rest is offered again in the next
                // round, so no bytes are skipped.
                if (n > 0) {
                    written += n;
                }
            }
        }
        // Stays false when the speaker was stopped before the last byte went out.
        finished_ = written == pcm_.size();
    }

    QByteArray pcm_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
};

// The microphone, keeping a copy of what it delivered.
class KeptMicrophone final : public MicCaptureService {
public:
    explicit KeptMicrophone(std::shared_ptr<MicCaptureService> inner) : inner_(std::move(inner)) {}
    Stream<PcmChunk> capture() override {
        // The copy is made as the chunks pass through, and the enrolment gets them unchanged. The
        // callback holds a bare `this`, so this object has to outlive the stream.
        return inner_->capture().map([this](const PcmChunk& chunk) {
            kept += chunk;
            ++chunks;
            return chunk;
        });
    }
    QByteArray kept;
    int chunks = 0;

private:
    std::shared_ptr<MicCaptureService> inner_;
};

// The candidate reading aloud: whole sentences with short pauses.
std::vector<float> readingAloud(int sentences) {
    const QStringList texts = {
        u"In my last project I worked closely with the business team to understand their needs."_qs,
        u"We broke the work into small pieces and agreed on clear priorities."_qs,
        u"We shipped something useful every two weeks, and the users noticed."_qs,
        u"When a problem came up, I explained the trade-offs in simple words."_qs,
        u"I suggested two or three options and let the stakeholders choose."_qs,
        u"Over time this built trust, and the reviews became short and calm."_qs,
        u"I learned that listening carefully and testing early saves time later."_qs,
    };
    std::vector<float> all;
    for (int i = 0; i < sentences; ++i) {
        // After the seventh sentence the texts start over. Each sentence brings 0.3 s of silence
        // with it, which counts towards the length the tests wait for.
        const auto spoken = spokenSamples(texts[i % texts.size()]);
        all.insert(all.end(), spoken.begin(), spoken.end());
        const auto pause = silence(0.3);
        all.insert(all.end(), pause.begin(), pause.end());
    }
    return all;
}

// The members are built in the order of their declaration, and that order is needed: the client
// takes the messenger, the microphone takes the client, and the voiceprint store takes the secret
// store.
class VoiceEnrolMicrophoneTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // RTLD_NOW resolves the symbols while loading, so a missing one shows up in the assertion
        // below with its text instead of at some later call.
        void* library = dlopen(LOOPCATCH_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto registerPlugin = reinterpret_cast<LoopcatchPluginRegisterFunction>(
            dlsym(library, LOOPCATCH_PLUGIN_REGISTER_NAME));
        ASSERT_NE(registerPlugin, nullptr);
        // Registered on the messenger that `client` uses, so the client's calls reach this
        // plug-in. The handle is kept as a member because the plug-in is given its ref().
        registrar = std::make_unique<channel::PluginRegistrarHandle>(*messenger);
        registerPlugin(registrar->ref());
        cubit = VoiceProfileCubit::create(VoiceProfileCubit::Services{
            .speakerId = std::make_shared<SherpaSpeakerIdService>(models.path()),
            .voiceprints = voiceprints,
            .microphone = microphone,
            .settings =
                std::make_shared<ListeningSettingsStore>(db, std::make_shared<SystemClock>()),
            .microphoneUse = microphoneUse,
            .clock = std::make_shared<SystemClock>(),
        });
        runTask(cubit->load());
        // Proves both preconditions of the tests: the speaker model was found (the step would be
        // unavailable) and no voiceprint is left from before (it would be ready).
        ASSERT_EQ(cubit->state().step, VoiceStep::none);
    }
    void TearDown() override {
        // The holder is closed before the base class takes down the database its settings store
        // uses.
        runTask(cubit->close());
        DatabaseTest::TearDown();
    }

    const VoiceProfileState& state() const { return cubit->state(); }
    // Starts a recording and waits until the microphone flows into it.
    void startRecording() {
        cubit->askConsent();
        cubit->record();
        // A failure ends the wait too, so a broken start is reported at once by the next assertion
        // and not after a minute.
        ASSERT_TRUE(
            waitUntil([&] { return state().started || state().step == VoiceStep::failed; }, 60s))
            << state().error.value_or(QString()).toStdString();
        ASSERT_EQ(state().step, VoiceStep::recording);
    }
    // Waits until the enrolment has taken `seconds` of audio.
    bool heard(double seconds) {
        // Counts all audio, pauses included, and not only speech. On a timeout it returns false
        // for the caller to assert.
        return waitUntil([&] { return state().totalSeconds >= seconds; }, 90s);
    }
    QString sealedFile() const { return folder() + "/secrets/" + voiceprints->key() + ".bin"; }

    test::ModelsFolder models{{.speaker = true}};
    std::shared_ptr<host::EventLoopMessenger> messenger =
        std::make_shared<host::EventLoopMessenger>();
    std::unique_ptr<channel::PluginRegistrarHandle> registrar;
    loopcatch::Loopcatch client{messenger, std::make_shared<TimerSleeper>()};
    std::shared_ptr<SecretStore> secrets = std::make_shared<DeviceSecretStore>(
        std::make_shared<SecretServiceSecretCipher>(), [this] { return folder(); });
    std::shared_ptr<VoiceprintStore> voiceprints = std::make_shared<VoiceprintStore>(
        secrets, [] { return QStringLiteral("velvane"); }, std::make_shared<SystemClock>());
    std::shared_ptr<MicrophoneUse> microphoneUse = std::make_shared<MicrophoneUse>();
    std::shared_ptr<KeptMicrophone> microphone =
        std::make_shared<KeptMicrophone>(std::make_shared<PluginMicCaptureService>(client));
    std::shared_ptr<VoiceProfileCubit> cubit;
};

TEST_F(VoiceEnrolMicrophoneTest, SpeechThroughTheMicrophoneMakesAVoiceprintStoredSealed) {
    const std::vector<float> speech = readingAloud(7);
    // 21 s, that is 336000 samples; a shorter synthesis would make a later refusal look like a
    // fault of the enrolment.
    ASSERT_GE(speech.size(), 21u * 16000);
    startRecording();
    MicrophoneSpeaker speaker(toPcm(speech));
    ASSERT_TRUE(speaker.opened());
    // Half a second is left out because the end of the speech may still be in the pipe or in a
    // buffer: of 22 s, 21.5 s have to arrive.
    ASSERT_TRUE(heard(static_cast<double>(speech.size()) / 16000 - 0.5));
    EXPECT_GT(state().speechSeconds, 15);
    EXPECT_GT(state().level, 0);
    cubit->finish();
    // Waits for any outcome, so that a refusal or an error is printed with its cause below instead
    // of ending as a timeout.
    ASSERT_TRUE(waitUntil([&] { return state().step != VoiceStep::processing; }, 60s));
    ASSERT_EQ(state().step, VoiceStep::ready)
        << "problem " << (state().problem ? toString(*state().problem).toStdString() : "")
        << " error " << state().error.value_or(QString()).toStdString();
    EXPECT_TRUE(state().justSaved);
    // The claim on the microphone is given up only after its stop was answered, which can be later
    // than the step ready.
    EXPECT_TRUE(waitUntil([&] { return !microphoneUse->enrolmentRecording(); }));

    const auto stored = runTask(voiceprints->read());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->embedding.size(), 32u);
    QFile file(sealedFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    EXPECT_FALSE(onDisk.contains("embedding"));
    EXPECT_FALSE(onDisk.contains("createdAt"));
    // Sealed under the keyring's key: a store with another cipher reads nothing.
    DeviceSecretStore otherKey(std::make_shared<TestSecretCipher>(), [this] { return folder(); });
    EXPECT_FALSE(runTask(otherKey.read(voiceprints->key())).has_value());
}

TEST_F(VoiceEnrolMicrophoneTest, AFewSecondsOfSpeechAreRefusedAsTooShort) {
    const std::vector<float> speech = readingAloud(2);
    startRecording();
    MicrophoneSpeaker speaker(toPcm(speech));
    ASSERT_TRUE(speaker.opened());
    ASSERT_TRUE(heard(static_cast<double>(speech.size()) / 16000 - 0.5));
    cubit->finish();
    ASSERT_TRUE(waitUntil([&] { return state().step != VoiceStep::processing; }, 60s));
    EXPECT_EQ(state().step, VoiceStep::rejected);
    EXPECT_EQ(state().problem, std::optional<EnrollProblem>(EnrollProblem::tooShort));
    // Both checks are needed: a read also comes back empty when a file is there but cannot be
    // unsealed, as the other cipher shows in the test above.
    EXPECT_FALSE(runTask(voiceprints->read()).has_value());
    EXPECT_FALSE(QFile::exists(sealedFile()));
}

TEST_F(VoiceEnrolMicrophoneTest, CancellingStopsTheMicrophoneAndStoresNothing) {
    const std::vector<float> speech = readingAloud(3);
    startRecording();
    MicrophoneSpeaker speaker(toPcm(speech));
    ASSERT_TRUE(speaker.opened());
    // Cancels in the middle of the speech; the speaker's destructor then ends its thread, however
    // much is left to write.
    ASSERT_TRUE(heard(2));
    runTask(cubit->cancel());
    EXPECT_EQ(state().step, VoiceStep::none);
    EXPECT_TRUE(waitUntil([&] { return !microphoneUse->enrolmentRecording(); }));
    // The source is stopped: a read finds nothing buffered.
    EXPECT_TRUE(runTask(client.read(QStringLiteral("mic"))).isEmpty());
    EXPECT_FALSE(runTask(voiceprints->read()).has_value());
}

}  // namespace
}  // namespace tandiq::test
