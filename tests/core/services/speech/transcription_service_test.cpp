/*
 * Tests the speech-to-text service from the audio stream that goes in to the events that come out.
 * Some tests run the real worker on tiny models. Many others use FakeWorker, which records the job
 * and the requests and lets the test send the replies, and ScriptedCloud, which holds cloud
 * requests until the test answers them. The fixture's recorder listens to the service's stream,
 * and waitUntil() or processPostedEvents() lets queued work run before the results are checked.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/async/shared_completion.h"
#include "core/error/exceptions.h"
#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"
#include "core/services/speech_to_text/whisper_prompt.h"
#include "speech_test_files.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::processPostedEvents;
using test::waitUntil;

// The glossary and settings the service reads, as the test sets them.
struct Listening {
    QStringList terms;
    bool glossaryFails = false;
    ListeningSettings settings;
    // Counts the reads, so that a test can prove the settings were not asked for.
    int settingsReads = 0;
};

// The pointer is taken by value because a coroutine that kept a reference could find it dangling
// when it runs. The exception is stored in the task and reaches the service when it awaits the
// result.
QCoro::Task<QStringList> readTerms(std::shared_ptr<Listening> listening) {
    if (listening->glossaryFails) {
        throw std::runtime_error("glossary unavailable");
    }
    co_return QStringList(listening->terms);
}

QCoro::Task<ListeningSettings> readSettings(std::shared_ptr<Listening> listening) {
    ++listening->settingsReads;
    co_return ListeningSettings(listening->settings);
}

// The cloud transcription behind the real gate: each request waits until
// the test answers it (none: the request fails).
struct ScriptedCloud {
    struct Request {
        QByteArray wav;
        QString prompt;
        // No value makes the request fail, while an empty text means the cloud heard nothing. The
        // service treats the two differently: a failure goes to the device, an empty text is
        // dropped.
        std::optional<QString> answer;
        SharedCompletion answered;
    };
    std::vector<std::shared_ptr<Request>> requests;

    static QCoro::Task<QString> respond(std::shared_ptr<Request> request) {
        co_await request->answered.wait();
        if (!request->answer) {
            throw std::runtime_error("cloud unavailable");
        }
        co_return QString(*request->answer);
    }
    // The returned function points to this object, which must outlive its callers. A request is
    // recorded before its task is handed back, so the index in requests follows the order of the
    // calls.
    CloudGate::Transcribe transcribe() {
        return [this](QByteArray wav, QString prompt) {
            requests.push_back(std::make_shared<Request>(Request{wav, prompt, std::nullopt, {}}));
            return respond(requests.back());
        };
    }
    void answer(size_t index, std::optional<QString> text) {
        // Stored before the completion, because respond() reads it once it is resumed. In the
        // other order an answered request could look like a failed one.
        requests[index]->answer = std::move(text);
        requests[index]->answered.complete();
    }
};

// Stands in for the speech worker where a test must script its replies
// (similarities, slow answers); the real worker runs in the other tests.
struct FakeWorker {
    std::optional<SpeechJob> job;
    SpeechReplyPort reply;
    // Exists from the start, so a test can look for requests even before ready() hands the port to
    // the service.
    SpeechRequestPort port = std::make_shared<MessageQueue<SpeechRequest>>();

    SpeechWorkerStarter starter() {
        // Keeps the job and the reply function and starts nothing; replies come when the test
        // calls reply or ready().
        return [this](SpeechJob started, SpeechReplyPort replies) {
            job = std::move(started);
            reply = std::move(replies);
        };
    }
    bool started() const { return job.has_value(); }
    void ready() { reply(speech_reply::Ready{port}); }
    // Every request the worker has been sent so far.
    const std::vector<SpeechRequest>& requests() {
        // poll() takes requests out of the queue, so they are gathered in received. Counts made
        // from the result are totals since the start and not since the last call.
        while (auto request = port->poll()) {
            received.push_back(std::move(*request));
        }
        return received;
    }
    std::vector<SpeechRequest> received;
};

template <class T>
size_t countOf(const std::vector<SpeechRequest>& requests) {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
        return std::holds_alternative<T>(r);
    }));
}

class TranscriptionServiceTest : public ::testing::Test {
protected:
    // An empty starter leaves the service with the real worker, which then needs modelsDir. The
    // lambdas for terms and settings share ownership of the values, so a test can change them up
    // to the moment they are read.
    SherpaSpeechToTextService service(SpeechWorkerStarter starter = {}, QString modelsDir = {}) {
        return SherpaSpeechToTextService({
            .modelsDir = modelsDir,
            .terms = [listening = listening] { return readTerms(listening); },
            .settings = [listening = listening] { return readSettings(listening); },
            .cloudGate =
                [this] {
                    return std::make_shared<CloudGate>(cloud.transcribe(), clock,
                                                       std::make_shared<test::FakeSleeper>(clock));
                },
            .hotwordsFolder = hotwordsFolder.path(),
            .startWorker = std::move(starter),
        });
    }

    // Listens with the recorder to a stream of the test's audio on the fake
    // worker; false when the worker is not started in time.
    [[nodiscard]] bool listenOnFakeWorker(std::optional<Stream<std::monostate>> flushes = {},
                                          SttSource source = SttSource::mic,
                                          std::optional<VoiceMatch> voice = {}) {
        // The service is a temporary that is gone after this statement, so the stream has to carry
        // what it needs by itself.
        recorder.listenTo(
            service(worker.starter())
                .transcribe(audio.stream(), std::move(flushes), source, std::move(voice)));
        // The glossary and the settings are read by coroutines before the worker starts, so the
        // start cannot be expected at once.
        return waitUntil([&] { return worker.started(); });
    }

    QTemporaryDir hotwordsFolder;
    std::shared_ptr<Listening> listening = std::make_shared<Listening>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    ScriptedCloud cloud;
    StreamController<QByteArray> audio;
    FakeWorker worker;
    // Declared last and therefore destroyed first, while the worker, audio and cloud that its
    // stream uses still exist.
    test::StreamRecorder<SttEvent> recorder;
};

std::vector<SttUtterance> utterancesOf(const std::vector<SttEvent>& events) {
    std::vector<SttUtterance> result;
    for (const SttEvent& event : events) {
        if (const auto* utterance = std::get_if<SttUtterance>(&event)) {
            result.push_back(*utterance);
        }
    }
    return result;
}

TEST_F(TranscriptionServiceTest, TranscribesSpeechWithTheRealWorker) {
    const test::ModelsFolder models;
    listening->terms = {u"Kubernetes"_qs};
    auto stt = service({}, models.path());
    recorder.listenTo(stt.transcribe(audio.stream(), std::nullopt, SttSource::system));
    // Loading real models takes longer than a scripted reply, hence the longer limit. Audio is
    // added once SttReady has come.
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(recorder.values[0], SttEvent(SttReady{}));

    const auto speech = test::spokenSamples(u"Tell me about your last project."_qs);
    // This half second is where the expected start of 0.5 s below comes from.
    std::vector<float> recording = test::silence(0.5);
    recording.insert(recording.end(), speech.begin(), speech.end());
    // Lets the detector close the sentence by itself, since this stream has no flushes.
    const auto silence = test::silence(1.5);
    recording.insert(recording.end(), silence.begin(), silence.end());
    for (const QByteArray& chunk : test::pcmChunks(recording, 1600)) {
        audio.add(chunk);
    }
    // Two events in total: SttReady and the single utterance.
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 2; }, std::chrono::seconds(30)));
    const auto utterances = utterancesOf(recorder.values);
    ASSERT_EQ(utterances.size(), 1u);
    EXPECT_TRUE(utterances[0].text.startsWith(u"a"_qs));  // what the tiny model hears
    EXPECT_NEAR(utterances[0].start, 0.5, 0.3);
    EXPECT_FALSE(utterances[0].speaker.has_value());  // no voice match
    // Run to its end so that the worker is told to stop before the models folder is deleted at the
    // end of the test.
    test::runTask(recorder.subscription.cancel());
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(TranscriptionServiceTest, AWorkerErrorArrivesAsSpeechToTextException) {
    // Without the detector's file the worker answers Failed in place of Ready. The service puts
    // the exception's name before the worker's text and emits no event.
    const test::ModelsFolder models({.vad = false});
    auto stt = service({}, models.path());
    recorder.listenTo(stt.transcribe(audio.stream()));
    ASSERT_TRUE(waitUntil([&] { return !recorder.errors.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(recorder.errors[0], "SpeechToTextException: Bad state: Speech model missing: " +
                                      models.file(u"silero_vad.onnx"_qs).toStdString());
    EXPECT_TRUE(recorder.values.empty());
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, SpeakerLabelsFollowTheSensitivity) {
    const VoiceMatch medium{{1.0f}, MatchSensitivity::medium};
    struct Case {
        SttSource source;
        std::optional<VoiceMatch> voice;
        std::optional<double> similarity;
        std::optional<SpeakerLabel> label;
    };
    // At medium sensitivity 0.60 still means you, 0.45 still means unknown and 0.30 means
    // interviewer. A score of 0.62 is not enough at low, and 0.42 is unknown at high. With a voice
    // but no score the source decides: system is the interviewer, room is unknown, mic and file
    // are you. Without a voice there is no label, not even for a score of 0.9.
    const std::vector<Case> cases = {
        {SttSource::mic, medium, 0.62, SpeakerLabel::you},
        {SttSource::mic, medium, 0.60, SpeakerLabel::you},
        {SttSource::mic, medium, 0.50, SpeakerLabel::unknown},
        {SttSource::mic, medium, 0.45, SpeakerLabel::unknown},
        {SttSource::mic, medium, 0.30, SpeakerLabel::interviewer},
        {SttSource::system, medium, std::nullopt, SpeakerLabel::interviewer},
        {SttSource::room, medium, std::nullopt, SpeakerLabel::unknown},
        {SttSource::mic, medium, std::nullopt, SpeakerLabel::you},
        {SttSource::file, medium, std::nullopt, SpeakerLabel::you},
        {SttSource::mic, VoiceMatch{{1.0f}, MatchSensitivity::low}, 0.62, SpeakerLabel::unknown},
        {SttSource::mic, VoiceMatch{{1.0f}, MatchSensitivity::high}, 0.42, SpeakerLabel::unknown},
        {SttSource::system, std::nullopt, 0.9, std::nullopt},
        {SttSource::mic, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speakerLabel(c.source, c.voice, c.similarity), c.label)
            << toString(c.source).toStdString() << " " << c.similarity.value_or(-1);
    }

    // And through a stream: the worker's similarity becomes the label.
    ASSERT_TRUE(listenOnFakeWorker(std::nullopt, SttSource::mic, medium));
    // The embedding of the voice match goes to the worker, which computes the similarity; the
    // sensitivity is applied by the service afterwards.
    EXPECT_EQ(worker.job->voiceprint, std::vector<float>{1.0f});
    worker.ready();
    worker.reply(speech_reply::Utterance{u"hello"_qs, 1.0, 2.0, 0.62});
    worker.reply(speech_reply::Utterance{u"there"_qs, 3.0, 4.0, 0.30});
    // SttReady and the two utterances.
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 3; }));
    const auto utterances = utterancesOf(recorder.values);
    EXPECT_EQ(utterances[0].speaker, SpeakerLabel::you);
    EXPECT_EQ(utterances[1].speaker, SpeakerLabel::interviewer);
    EXPECT_EQ(utterances[1].start, 3.0);
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, EightUnansweredChunksPauseTheAudio) {
    ASSERT_TRUE(listenOnFakeWorker());
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    // Ten chunks for a limit of eight, so two must be held back.
    for (int i = 0; i < 10; ++i) {
        audio.add(QByteArray(320, '\0'));
    }
    ASSERT_TRUE(waitUntil([&] { return audio.isPaused(); }));
    // Gives a ninth chunk the chance to be sent wrongly before the count is taken.
    processPostedEvents();
    EXPECT_EQ(countOf<speech_request::AudioChunk>(worker.requests()), 8u);

    // The numbers run 8 - 1 + 1 = 8 chunks unanswered after nine sent, with the tenth still held
    // back, so the audio stays paused.
    worker.reply(speech_reply::Fed{});
    // One answer lets one more in: eight are waiting again.
    ASSERT_TRUE(
        waitUntil([&] { return countOf<speech_request::AudioChunk>(worker.requests()) == 9; }));
    EXPECT_TRUE(audio.isPaused());
    test::runTask(recorder.subscription.cancel());
}

// What a stream from each source asks of the worker, with hotwords, denoise
// and cloud all on in the settings.
struct SourceChoice {
    SttSource source;
    bool hotwords, denoise, cloud;
};

// gtest finds this overload by its name and prints the source in messages in place of the raw
// bytes of the struct.
void PrintTo(const SourceChoice& choice, std::ostream* out) {
    *out << toString(choice.source).toStdString();
}

class TranscriptionSourceTest : public TranscriptionServiceTest,
                                public ::testing::WithParamInterface<SourceChoice> {};

TEST_P(TranscriptionSourceTest, EachSourceChoosesHotwordsDenoiseAndCloud) {
    // A term is needed here, because an empty glossary gives no hotwords file for any source and
    // the check below would say nothing about the source.
    listening->terms = {u"Kubernetes"_qs};
    listening->settings = ListeningSettings{.denoise = true, .cloud = true};
    const SourceChoice& c = GetParam();
    ASSERT_TRUE(listenOnFakeWorker(std::nullopt, c.source));
    EXPECT_EQ(!worker.job->hotwordsFile.isEmpty(), c.hotwords);
    EXPECT_EQ(worker.job->denoise, c.denoise);
    EXPECT_EQ(worker.job->cloud, c.cloud);
    // The stream was opened without a voice match, so there is nothing for the worker to compare
    // voices with.
    EXPECT_FALSE(worker.job->voiceprint.has_value());
    test::runTask(recorder.subscription.cancel());
}

// In each of three rows one wish is refused: system audio is not denoised, a file is not sent to
// the cloud, and a room gets no hotwords. The microphone gets all three.
INSTANTIATE_TEST_SUITE_P(
    Sources, TranscriptionSourceTest,
    ::testing::Values(SourceChoice{SttSource::mic, true, true, true},
                      SourceChoice{SttSource::system, true, false, true},
                      SourceChoice{SttSource::file, true, true, false},
                      SourceChoice{SttSource::room, false, true, true}),
    [](const ::testing::TestParamInfo<SourceChoice>& info) {
        // Takes what follows the first dot, since a gtest name may hold only letters, digits and
        // underscores.
        return toString(info.param.source).section(u'.', 1).toStdString();  // "mic"
    });

TEST_F(TranscriptionServiceTest, AFailingGlossaryMeansDefaultsAndNoTerms) {
    listening->glossaryFails = true;
    // Both values are the opposite of what is expected below, so finding denoise on and cloud off
    // proves that the defaults were used and not these.
    listening->settings = ListeningSettings{.denoise = false, .cloud = true};
    ASSERT_TRUE(listenOnFakeWorker());
    // The glossary is read first, and its failure ends the reading before the settings are
    // reached.
    EXPECT_EQ(listening->settingsReads, 0);
    EXPECT_TRUE(worker.job->denoise);
    EXPECT_FALSE(worker.job->cloud);
    EXPECT_TRUE(worker.job->hotwordsFile.isEmpty());
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, AFlushBeforeTheWorkerIsReadyIsAnsweredAtOnce) {
    StreamController<std::monostate> flushes;
    ASSERT_TRUE(listenOnFakeWorker(flushes.stream()));
    // There is no port yet to send a flush to, and no audio has been taken that could still be
    // pending. The service answers it by itself, which is why SttFlushed comes before SttReady.
    flushes.add({});
    ASSERT_TRUE(waitUntil([&] { return !recorder.values.empty(); }));
    EXPECT_EQ(recorder.values[0], SttEvent(SttFlushed{}));
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 2; }));
    flushes.add({});
    // A count of exactly one shows that the early flush was not saved up and sent to the worker
    // later.
    ASSERT_TRUE(waitUntil([&] { return countOf<speech_request::Flush>(worker.requests()) == 1; }));
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, CloudTextsLeaveInSegmentOrderBeforeTheFlush) {
    listening->settings = ListeningSettings{.denoise = false, .cloud = true};
    listening->terms = {u"Kubernetes"_qs, u"Terraform"_qs};
    ASSERT_TRUE(listenOnFakeWorker());
    worker.ready();
    // The sizes differ so that the requests can be told apart, and the worker reports its flush
    // before any text is known.
    worker.reply(speech_reply::CloudSegment{0, std::vector<float>(100), 0.0, 1.0, std::nullopt});
    worker.reply(speech_reply::CloudSegment{1, std::vector<float>(200), 2.0, 3.0, std::nullopt});
    worker.reply(speech_reply::CloudSegment{2, std::vector<float>(300), 4.0, 5.0, std::nullopt});
    worker.reply(speech_reply::Flushed{});
    ASSERT_TRUE(waitUntil([&] { return cloud.requests.size() == 3; }));
    EXPECT_EQ(cloud.requests[0]->prompt, u"Glossary: Kubernetes, Terraform"_qs);
    // 44 bytes of WAV header and 2 bytes for each of the 200 samples make 444.
    EXPECT_EQ(cloud.requests[1]->wav.size(), 44 + 2 * 200);  // the samples as a WAV file

    // Answered from the last to the first, so that any text sent out on arrival would be in the
    // wrong order.
    cloud.answer(2, u"  about kubernetes  "_qs);
    cloud.answer(1, QString());  // the cloud heard nothing: dropped, device not asked
    processPostedEvents();
    EXPECT_EQ(recorder.values.size(), 1u);  // only ready: the first is still out
    cloud.answer(0, std::nullopt);          // the cloud failed: the device decides
    // The failed segment goes back to the worker to be decoded on the device. The finished text of
    // segment 2 keeps waiting behind it.
    ASSERT_TRUE(waitUntil([&] { return countOf<speech_request::Decode>(worker.requests()) == 1; }));
    processPostedEvents();
    EXPECT_EQ(recorder.values.size(), 1u);
    worker.reply(speech_reply::Decoded{0, u"terraform first"_qs});
    // SttReady, the texts of segments 0 and 2, and SttFlushed. Segment 1 gives no event, but must
    // not block those behind it.
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 4; }));
    const auto utterances = utterancesOf(recorder.values);
    ASSERT_EQ(utterances.size(), 2u);
    // Trimmed, and the glossary's spelling of its terms.
    EXPECT_EQ(utterances[0].text, u"Terraform first"_qs);
    EXPECT_EQ(utterances[1].text, u"about Kubernetes"_qs);
    EXPECT_EQ(utterances[1].start, 4.0);
    // The flush is released last, although the worker reported it before any segment had its text.
    EXPECT_EQ(recorder.values[3], SttEvent(SttFlushed{}));
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, AnEmptyGlossaryMeansNoHotwordsAndAnEmptyPrompt) {
    listening->settings = ListeningSettings{.denoise = false, .cloud = true};
    ASSERT_TRUE(listenOnFakeWorker());
    EXPECT_TRUE(worker.job->hotwordsFile.isEmpty());
    worker.ready();
    worker.reply(speech_reply::CloudSegment{0, std::vector<float>(100), 0.0, 1.0, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return cloud.requests.size() == 1; }));
    // Without terms the prompt is empty and not a bare "Glossary: ".
    EXPECT_EQ(cloud.requests[0]->prompt, QString());
    cloud.answer(0, u"hello"_qs);
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 2; }));
    EXPECT_EQ(utterancesOf(recorder.values)[0].text, u"hello"_qs);
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, CancellingBeforeReadyStopsTheWorkerWhenItReports) {
    ASSERT_TRUE(listenOnFakeWorker());
    // The service has no port at this point, so it cannot tell the worker to stop. It has to
    // remember the cancellation and send Stop when Ready brings the port; otherwise the worker
    // would run on with no listener.
    test::runTask(recorder.subscription.cancel());
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return countOf<speech_request::Stop>(worker.requests()) == 1; }));
    processPostedEvents();
    EXPECT_TRUE(recorder.values.empty());
    // The late Ready must not start the audio or reach the recorder as SttReady.
    EXPECT_FALSE(audio.hasListener());
}

TEST_F(TranscriptionServiceTest, CancellingStopsTheWorkerAndTheAudio) {
    ASSERT_TRUE(listenOnFakeWorker());
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return audio.hasListener(); }));
    test::runTask(recorder.subscription.cancel());
    // Checked without waiting: Stop must have been posted by the time the cancellation is
    // complete.
    EXPECT_EQ(countOf<speech_request::Stop>(worker.requests()), 1u);
    EXPECT_FALSE(audio.hasListener());
    // A reply that was still on its way when the stream was cancelled must be dropped, even when
    // it is an error.
    worker.reply(speech_reply::Failed{u"late"_qs});
    processPostedEvents();
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(TranscriptionServiceTest, AudioErrorsPassThroughAndTheStreamGoesOn) {
    ASSERT_TRUE(listenOnFakeWorker());
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return audio.hasListener(); }));
    audio.addError(std::runtime_error("microphone gone"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.errors.empty(); }));
    // The text arrives unchanged, without the "SpeechToTextException: " that marks an error of the
    // worker.
    EXPECT_EQ(recorder.errors[0], "microphone gone");
    worker.reply(speech_reply::Utterance{u"still here"_qs, 0, 1, std::nullopt});
    // SttReady and the utterance: an audio error does not end the stream as a worker error does.
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 2; }));
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, NothingFollowsAWorkerError) {
    listening->settings = ListeningSettings{.denoise = false, .cloud = true};
    StreamController<std::monostate> flushes;
    ASSERT_TRUE(listenOnFakeWorker(flushes.stream()));
    worker.ready();
    ASSERT_TRUE(waitUntil([&] { return audio.hasListener(); }));
    // A segment waits for the device's decode, with an utterance and a
    // flush queued behind it, when the worker fails.
    worker.reply(speech_reply::CloudSegment{0, std::vector<float>(100), 0.0, 1.0, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return cloud.requests.size() == 1; }));
    cloud.answer(0, std::nullopt);
    // This Decode is left unanswered, so the segment holds back whatever the worker sends after
    // it.
    ASSERT_TRUE(waitUntil([&] { return countOf<speech_request::Decode>(worker.requests()) == 1; }));
    worker.reply(speech_reply::Utterance{u"queued"_qs, 2, 3, std::nullopt});
    worker.reply(speech_reply::Flushed{});
    // The error overtakes the queue: the utterance and the flush behind the open segment are
    // discarded and do not come out after it.
    worker.reply(speech_reply::Failed{u"worker crashed"_qs});
    ASSERT_TRUE(waitUntil([&] { return !recorder.errors.empty(); }));
    // A flush request and an audio error that come after the failure must be ignored as well.
    flushes.add({});
    audio.addError(std::runtime_error("microphone gone"));
    processPostedEvents();
    // Both lists are compared whole, so a single extra event or a second error fails the test.
    EXPECT_EQ(recorder.values, std::vector<SttEvent>{SttReady{}});
    EXPECT_EQ(recorder.errors, std::vector<std::string>{"SpeechToTextException: worker crashed"});
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, NothingFollowsAFailedStart) {
    StreamController<std::monostate> flushes;
    // The starter throws in place of starting a worker. The service must catch this and report it
    // the same way as an error sent by the worker.
    recorder.listenTo(service([](SpeechJob, SpeechReplyPort) {
                          throw std::runtime_error("no thread");
                      }).transcribe(audio.stream(), flushes.stream()));
    ASSERT_TRUE(waitUntil([&] { return !recorder.errors.empty(); }));
    // A flush before Ready is normally answered at once; after a failed start it must stay
    // unanswered.
    flushes.add({});
    processPostedEvents();
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.errors, std::vector<std::string>{"SpeechToTextException: no thread"});
    test::runTask(recorder.subscription.cancel());
}

TEST_F(TranscriptionServiceTest, AStreamNobodyListensToGoesWithItsLastHandle) {
    // What the stream holds (its audio here) goes with it.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    {
        auto stt = service(worker.starter());
        // The lambda holds a copy of the pointer, so the pointed-to number lives as long as the
        // mapped audio inside the stream.
        Stream<SttEvent> events =
            stt.transcribe(audio.stream().map([held](const PcmChunk& chunk) { return chunk; }));
        // With the test's own pointer given up, the stream is the last owner and watch tells
        // whether it still exists.
        held.reset();
        processPostedEvents();
        EXPECT_FALSE(watch.expired()) << "the handle keeps the stream";
        EXPECT_FALSE(worker.started()) << "nothing starts before a listener";
    }
    // The handle and the service are gone by now. Work still queued may keep parts of the stream,
    // so it is run before the check.
    processPostedEvents();
    EXPECT_TRUE(watch.expired());
}

// The terms are taken from the front of the list and keep their order.
TEST(WhisperPrompt, ListsTheLeadingTermsWithinTheLimit) {
    EXPECT_EQ(whisperPrompt({}), QString());
    EXPECT_EQ(whisperPrompt({u"Go"_qs, u"Rust"_qs}), u"Glossary: Go, Rust"_qs);
    // The first two terms use up the limit exactly, so even a term of one letter has to be left
    // out.
    const QString long300(300, u'x');
    // 10 + 300, then 310 + 290 = 600 fits, then 602 + 1 does not.
    EXPECT_EQ(whisperPrompt({long300, QString(290, u'y'), u"z"_qs}),
              u"Glossary: "_qs + long300 + u", "_qs + QString(290, u'y'));
}

}  // namespace
}  // namespace tandiq
