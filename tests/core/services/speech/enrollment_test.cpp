/*
 * Checks speaker enrolment from the rules that judge a recording up to the real worker driven
 * through the service. Most enrolment tests follow one path: listen, wait for the first event,
 * feed audio in chunks, wait until the reported total has caught up, complete the stop signal,
 * then look at the result once the stream is done. The others cancel, stop early, let the
 * recording run to its limit, never listen, or give a speaker model that is missing or damaged.
 * The audio is 16000 samples a second, and the spoken part is built once and shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <QTemporaryDir>

#include "core/services/secret_store/device_secret_store.h"
#include "core/services/speaker_id/sherpa_speaker_id_service.h"
#include "core/services/speaker_id/voiceprint_math.h"
#include "core/services/speaker_id/voiceprint_store.h"
#include "core/services/speech_engine/pcm.h"
#include "speech_test_files.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::waitUntil;

// The cases sit on both sides of each limit and, in part, break several rules at once to pin their
// order.
TEST(AssessRecording, TheFirstRuleThatAppliesDecides) {
    const std::vector<double> good = [] {
        std::vector<double> levels(100, 0.001);  // the quiet tenth and more
        std::fill(levels.begin() + 50, levels.end(), 0.1);
        return levels;
    }();
    struct Case {
        std::vector<double> levels;
        double clipRatio;
        double speechSeconds;
        std::optional<EnrollProblem> problem;
    };
    // The first case has half its samples clipped and is still tooShort, so length is judged
    // before loudness. The limits themselves pass: a clip ratio of 0.01 and 20 seconds of speech
    // are accepted, while 0.011 is tooLoud. A level of 0.012 is tooQuiet where 0.0125 is enough,
    // and no levels at all count as tooQuiet. For noise the loud level must be at least 4 times
    // the quiet one: 3.9 times is tooNoisy, 4.0 times passes.
    const std::vector<Case> cases = {
        {good, 0.5, 10.0, EnrollProblem::tooShort},
        {good, 0.011, 25.0, EnrollProblem::tooLoud},
        {{}, 0.0, 25.0, EnrollProblem::tooQuiet},
        {std::vector<double>(10, 0.012), 0.0, 25.0, EnrollProblem::tooQuiet},
        {{0.0125, 0.0125 / 3.9, 0.0125}, 0.0, 25.0, EnrollProblem::tooNoisy},
        {{0.0125, 0.0125 / 4.0, 0.0125}, 0.0, 25.0, std::nullopt},
        {good, 0.01, 20.0, std::nullopt},
        {{0.0, 0.0, 0.0125}, 0.0, 25.0, std::nullopt},  // the floor is at least 0.000001
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(assessRecording(cases[i].levels, cases[i].clipRatio, cases[i].speechSeconds),
                  cases[i].problem)
            << i;
    }
}

// A byte left over at the end is dropped, so 1 byte gives no sample and 3 bytes give one. The low
// byte comes first and the value is divided by 32768: 00 80 is -32768 and gives -1.0, while ff 7f
// is 32767 and stays just below 1.0.
TEST(PcmSamples, EveryTwoBytesAreOneSample) {
    EXPECT_TRUE(pcmToSamples(QByteArray(1, '\x7f')).empty());
    EXPECT_EQ(pcmToSamples(QByteArray(3, '\0')).size(), 1u);
    EXPECT_EQ(pcmToSamples(QByteArray("\x00\x80\xff\x7f\x01\x00", 6)),
              (std::vector<float>{-1.0f, 32767.0f / 32768, 1.0f / 32768}));
}

// The speech is made on the first call and kept for the whole run, so later tests don't pay for it
// again. Each call returns the same vector, which is why callers may pair begin() and end() from
// separate calls, and why a test that alters samples works on a copy.
const std::vector<float>& readingAloud() {
    static const std::vector<float> speech = [] {
        std::vector<float> all;
        const QStringList sentences = {
            u"I have spent the last five years building backend services for payments."_qs,
            u"Most of that work was in distributed systems with strict latency goals."_qs,
            u"I enjoy mentoring new engineers and reviewing designs with the team."_qs,
            u"Recently I led a migration of our message queues to a managed platform."_qs,
            u"It reduced our operating costs and made the on call rotation calmer."_qs,
            u"Outside of work I like hiking, reading history and cooking for friends."_qs,
        };
        for (const QString& sentence : sentences) {
            const auto spoken = test::spokenSamples(sentence);
            all.insert(all.end(), spoken.begin(), spoken.end());
            const auto pause = test::silence(0.3);
            all.insert(all.end(), pause.begin(), pause.end());
        }
        return all;
    }();
    return speech;
}

// Starts the real enrolment worker and keeps a copy of its replies.
struct RecordingStarter {
    // The list and its lock are held by shared pointers that the callbacks copy, so a reply that
    // comes after this object is gone still has somewhere to go.
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<EnrollReply>> replies =
        std::make_shared<std::vector<EnrollReply>>();

    SherpaSpeakerIdService::WorkerStarter starter() {
        return [mutex = mutex, replies = replies](QString modelsDir, EnrollReplyPort port) {
            // The reply is copied into the list before it is moved on to the port, as nothing
            // useful may be left in it afterwards. The inner block releases the lock first, so the
            // port never runs while the list is locked.
            startEnrollWorker(std::move(modelsDir), [mutex, replies, port](EnrollReply reply) {
                {
                    std::lock_guard lock(*mutex);
                    replies->push_back(reply);
                }
                port(std::move(reply));
            });
        };
    }
    bool saidBye() const {
        std::lock_guard lock(*mutex);
        return std::any_of(replies->begin(), replies->end(), [](const EnrollReply& reply) {
            return std::holds_alternative<enroll_reply::Bye>(reply);
        });
    }
};

// Keeps the order of the events and skips other kinds. Comparing the result with a one-element
// list therefore also proves that no second event of that kind came.
template <class T>
std::vector<T> eventsOf(const std::vector<EnrollEvent>& events) {
    std::vector<T> result;
    for (const EnrollEvent& event : events) {
        if (const T* value = std::get_if<T>(&event)) {
            result.push_back(*value);
        }
    }
    return result;
}

class EnrollmentTest : public ::testing::Test {
protected:
    // A chunk of 1600 samples is a tenth of a second, so the service gets the audio in small
    // pieces and not as one block.
    void feed(const std::vector<float>& samples) {
        for (const QByteArray& chunk : test::pcmChunks(samples, 1600)) {
            audio.add(chunk);
        }
    }
    // Waits on the newest progress event until the worker has counted the given seconds of audio.
    // Tests call it before they complete the stop signal, so that the verdict is about all that
    // was fed. The small tolerance absorbs rounding in the sum of seconds.
    bool waitForProgress(double totalSeconds) {
        return waitUntil(
            [&] {
                const auto progress = eventsOf<EnrollProgress>(recorder.values);
                return !progress.empty() && progress.back().totalSeconds >= totalSeconds - 1e-9;
            },
            std::chrono::seconds(60));
    }

    // The order of these members matters: the service is built from the models folder and the
    // worker's starter, so both must stand before it. They are also destroyed after it.
    test::ModelsFolder models{{.speaker = true}};
    RecordingStarter worker;
    SherpaSpeakerIdService service{models.path(), worker.starter()};
    StreamController<QByteArray> audio;
    SharedCompletion stop;
    test::StreamRecorder<EnrollEvent> recorder;
};

TEST_F(EnrollmentTest, EnoughSpeechGivesAVoiceprint) {
    EXPECT_TRUE(service.available());
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    EXPECT_EQ(recorder.values[0], EnrollEvent(EnrollStarted{}));
    // Makes sure the reading is longer than the 20 seconds of speech the rules ask for; a shorter
    // one would fail further down with a less clear result.
    ASSERT_GE(readingAloud().size(), 21u * 16000);
    feed(readingAloud());
    ASSERT_TRUE(waitForProgress(static_cast<double>(readingAloud().size()) / 16000));
    stop.complete();
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    const auto done = eventsOf<EnrollDone>(recorder.values);
    // On failure the message names the rejection that came instead. The check for an empty list
    // comes first because there may be no rejection to index.
    ASSERT_EQ(done.size(), 1u)
        << (eventsOf<EnrollRejected>(recorder.values).empty()
                ? std::string()
                : toString(eventsOf<EnrollRejected>(recorder.values)[0].problem).toStdString());
    EXPECT_EQ(done[0].voiceprint.size(), 32u);
    EXPECT_NEAR(cosine(done[0].voiceprint, done[0].voiceprint), 1.0, 1e-6);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(worker.saidBye());
    EXPECT_FALSE(audio.hasListener());

    // The profile screen keeps it through the secret store.
    QTemporaryDir folder;
    // The folder is declared before the store because the store's callback refers to it. The
    // comparison after reading is exact, so saving must not round any number of the voiceprint.
    VoiceprintStore store(
        std::make_shared<DeviceSecretStore>(std::make_shared<test::TestSecretCipher>(),
                                            [&folder] { return folder.path(); }),
        [] { return u"velvane"_qs; }, std::make_shared<test::FakeClock>());
    test::runTask(store.save(done[0].voiceprint));
    const auto stored = test::runTask(store.read());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->embedding, done[0].voiceprint);
}

TEST_F(EnrollmentTest, TenSecondsOfSpeechIsTooShortWhateverTheAudio) {
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    // Ten seconds of the reading and 40 of silence make 50 seconds in all. The total is well over
    // 20 seconds, so a tooShort verdict shows that silence isn't counted as speech.
    std::vector<float> recording(readingAloud().begin(), readingAloud().begin() + 10 * 16000);
    const auto quiet = test::silence(40);
    recording.insert(recording.end(), quiet.begin(), quiet.end());
    feed(recording);
    ASSERT_TRUE(waitForProgress(50));
    stop.complete();
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(eventsOf<EnrollRejected>(recorder.values),
              std::vector<EnrollRejected>{{EnrollProblem::tooShort}});
}

// The stop signal is never completed here: 80 seconds are fed and the stream must end by itself
// once 75 have been counted. Pure silence is tooShort and not tooQuiet, since the length of speech
// is judged first.
TEST_F(EnrollmentTest, SeventyFiveSecondsOfAudioFinishesByItself) {
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    feed(test::silence(80));
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(eventsOf<EnrollRejected>(recorder.values),
              std::vector<EnrollRejected>{{EnrollProblem::tooShort}});
    const auto progress = eventsOf<EnrollProgress>(recorder.values);
    EXPECT_GE(progress.back().totalSeconds, 75.0);
}

TEST_F(EnrollmentTest, ClippedSpeechIsTooLoud) {
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    std::vector<float> loud = readingAloud();
    // At 30 times the volume each sample beyond about 0.033 is pinned to full scale: 0.05 becomes
    // 1.5 and is cut to 1.0. That must push the clipped share over the limit of 0.01.
    for (float& sample : loud) {
        sample = std::clamp(sample * 30.0f, -1.0f, 1.0f);
    }
    feed(loud);
    ASSERT_TRUE(waitForProgress(static_cast<double>(loud.size()) / 16000));
    stop.complete();
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(eventsOf<EnrollRejected>(recorder.values),
              std::vector<EnrollRejected>{{EnrollProblem::tooLoud}});
}

// Eighteen seconds of the reading as it is, then six seconds of it through
// a steep high-pass filter: the thin windows disagree with the average.
TEST_F(EnrollmentTest, WindowsThatDisagreeAreInconsistent) {
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    const std::vector<float>& reading = readingAloud();
    // With 18 and 6 seconds the recording lasts 24, which leaves room above the 20 seconds of
    // speech, so the verdict can come from the comparison of windows and not from the length.
    std::vector<float> recording(reading.begin(), reading.begin() + 18 * 16000);
    std::vector<float> thin(reading.begin(), reading.begin() + 6 * 16000);
    for (int pass = 0; pass < 3; ++pass) {
        // Runs from the end so that each sample is reduced by its neighbour's value from before
        // this pass: 1, 3, 6 becomes 1, 2, 3. Going forward would subtract values already changed
        // and give 1, 2, 4.
        for (size_t i = thin.size() - 1; i > 0; --i) {
            thin[i] = thin[i] - thin[i - 1];
        }
    }
    recording.insert(recording.end(), thin.begin(), thin.end());
    feed(recording);
    ASSERT_TRUE(waitForProgress(static_cast<double>(recording.size()) / 16000));
    stop.complete();
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(eventsOf<EnrollRejected>(recorder.values),
              std::vector<EnrollRejected>{{EnrollProblem::inconsistent}});
}

TEST_F(EnrollmentTest, CancellingDeliversNoResultAndTheWorkerSaysBye) {
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    feed(std::vector<float>(readingAloud().begin(), readingAloud().begin() + 3 * 16000));
    ASSERT_TRUE(waitForProgress(3));
    test::runTask(recorder.subscription.cancel());
    // The worker's goodbye may come after the cancel has returned, so it is waited for. Only then
    // do the missing results mean that none was delivered.
    ASSERT_TRUE(waitUntil([&] { return worker.saidBye(); }));
    EXPECT_TRUE(eventsOf<EnrollDone>(recorder.values).empty());
    EXPECT_TRUE(eventsOf<EnrollRejected>(recorder.values).empty());
    EXPECT_FALSE(audio.hasListener());
}

// The stop signal is complete before the enrolment begins. The whole event list is compared, so
// not even EnrollStarted may come before the rejection.
TEST_F(EnrollmentTest, StoppingBeforeTheWorkerIsReadyIsTooShort) {
    stop.complete();
    recorder.listenTo(service.enroll(audio.stream(), stop));
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(recorder.values, std::vector<EnrollEvent>{EnrollRejected{EnrollProblem::tooShort}});
    EXPECT_FALSE(audio.hasListener());
}

TEST_F(EnrollmentTest, AnEnrolmentNobodyListensToGoesWithItsLastHandle) {
    // What the enrolment holds (its audio here) goes with it.
    auto held = std::make_shared<int>(0);
    // After the reset below, the copy inside the mapping function is the only owner of the value,
    // and the weak pointer shows when that function is destroyed. Posted events are run before
    // each look, so a deletion put off to the event loop has happened by then.
    const std::weak_ptr<int> watch = held;
    {
        Stream<EnrollEvent> events = service.enroll(
            audio.stream().map([held](const PcmChunk& chunk) { return chunk; }), stop);
        held.reset();
        test::processPostedEvents();
        EXPECT_FALSE(watch.expired()) << "the handle keeps the enrolment";
    }
    test::processPostedEvents();
    EXPECT_TRUE(watch.expired());
}

// The folder is made without the speaker model, and the failure must arrive through the stream:
// one error, no events, then done.
TEST(Enrollment, AMissingSpeakerModelIsAnError) {
    const test::ModelsFolder models;
    SherpaSpeakerIdService service(models.path());
    EXPECT_FALSE(service.available());
    StreamController<QByteArray> audio;
    test::StreamRecorder<EnrollEvent> recorder;
    recorder.listenTo(service.enroll(audio.stream(), SharedCompletion()));
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(30)));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0],
              "SpeakerIdException: Bad state: Speaker model missing: " +
                  models.file(u"speaker/nemo_en_titanet_small.onnx"_qs).toStdString());
    EXPECT_TRUE(recorder.values.empty());
}

TEST(Enrollment, ASpeakerModelThatEndsTheLibraryIsAnError) {
    const test::ModelsFolder models({.speaker = true});
    // Puts a model without its output size in the place of the usable one. The library ends while
    // loading it, yet the listener gets an ordinary error and the test process lives on.
    models.copyFrom(test::tinyModelsDir() + u"/damaged/speaker-without-output-dim.onnx"_qs,
                    u"speaker/nemo_en_titanet_small.onnx"_qs);
    SherpaSpeakerIdService service(models.path());
    StreamController<QByteArray> audio;
    test::StreamRecorder<EnrollEvent> recorder;
    recorder.listenTo(service.enroll(audio.stream(), SharedCompletion()));
    ASSERT_TRUE(waitUntil([&] { return recorder.doneCount == 1; }, std::chrono::seconds(60)));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("SpeakerIdException: The speech library stopped while "
                                      "loading the models in "),
              std::string::npos)
        << recorder.errors[0];
}

}  // namespace
}  // namespace tandiq
