/*
 * Runs the real speech worker on tiny models and synthesised speech and checks the replies it
 * posts. A test lays out a models folder, starts a worker through the harness, waits for its port
 * with ready(), feeds PCM chunks and then reads the collected replies. Since feed() waits for the
 * chunks to be acknowledged, the replies can be read right after it. Jobs in cloud mode yield
 * segments with their samples instead of texts, which lets a test compare the detector's cuts
 * exactly.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_to_text/hotwords.h"
#include "speech_test_files.h"
#include "speech_worker_harness.h"

namespace tandiq {
namespace {

using test::ModelsFolder;
using test::SpeechWorkerHarness;

std::vector<float> concat(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Two sentences with silences around them, and where each one truly is.
struct Recording {
    std::vector<float> samples;
    std::vector<std::pair<double, double>> sentences;
};

const Recording& twoSentences() {
    // Built once and shared by the tests, since spokenSamples() runs two outside programs per
    // sentence. It is const, so no test can change it for the next.
    static const Recording recording = [] {
        const std::vector<float> first = test::spokenSamples(u"The weather is lovely today."_qs);
        const std::vector<float> second =
            test::spokenSamples(u"I would like a cup of coffee please."_qs);
        Recording r;
        // The 1.5 s after the second sentence let the detector close it without a flush; the tests
        // that feed the whole recording count on getting both sentences.
        r.samples =
            concat({test::silence(1.0), first, test::silence(1.5), second, test::silence(1.5)});
        // Sample counts become seconds at 16 kHz: a first sentence of 24000 samples ends at 1.0 +
        // 1.5 = 2.5 s, and the second then starts at 2.5 + 1.5 = 4.0 s.
        const double firstEnd = 1.0 + static_cast<double>(first.size()) / 16000;
        const double secondStart = firstEnd + 1.5;
        r.sentences = {{1.0, firstEnd},
                       {secondStart, secondStart + static_cast<double>(second.size()) / 16000}};
        return r;
    }();
    return recording;
}

SpeechJob jobFor(const ModelsFolder& models) {
    // Sets the folder alone; tests that need cloud mode, hotwords, a voiceprint or a certain
    // denoise setting set those fields on the returned job.
    SpeechJob job;
    job.modelsDir = models.path();
    return job;
}

TEST(SpeechWorker, GivesOneUtterancePerSpokenSentenceAtItsTimes) {
    const ModelsFolder models;
    SpeechWorkerHarness worker(jobFor(models));
    ASSERT_TRUE(worker.ready());
    const auto chunks = test::pcmChunks(twoSentences().samples, 1600);
    worker.feed(chunks);

    const auto utterances = worker.all<speech_reply::Utterance>();
    // Read straight after feed(), so this also relies on the worker posting an utterance before it
    // acknowledges the chunk that completed it. The ASSERT stops the test before the loop could
    // index past the end.
    ASSERT_EQ(utterances.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(utterances[i].text.isEmpty());
        EXPECT_NEAR(utterances[i].start, twoSentences().sentences[i].first, 0.3) << i;
        EXPECT_NEAR(utterances[i].end, twoSentences().sentences[i].second, 0.3) << i;
        EXPECT_FALSE(utterances[i].similarity.has_value());
    }
    // Exactly one Fed per chunk: the service counts these answers to decide when to pause the
    // audio.
    EXPECT_EQ(SpeechWorkerHarness::countOf<speech_reply::Fed>(worker.replies()), chunks.size());
}

TEST(SpeechWorker, TimesDoNotDependOnHowTheAudioIsChunked) {
    const ModelsFolder models;
    std::vector<std::vector<speech_reply::CloudSegment>> runs;
    // 4096 samples are a whole number of 512-sample blocks, 1000 are one block and 488 over, and
    // 100 are less than a block. The segment edges must come from the position in the stream and
    // not from where a chunk happens to end.
    for (size_t chunkSamples : {size_t{512 * 8}, size_t{1000}, size_t{100}}) {
        SpeechJob job = jobFor(models);
        job.cloud = true;
        SpeechWorkerHarness worker(job);
        ASSERT_TRUE(worker.ready());
        worker.feed(test::pcmChunks(twoSentences().samples, chunkSamples));
        runs.push_back(worker.all<speech_reply::CloudSegment>());
    }
    ASSERT_EQ(runs[0].size(), 2u);
    for (const auto& run : runs) {
        ASSERT_EQ(run.size(), runs[0].size());
        for (size_t i = 0; i < run.size(); ++i) {
            // Exact equality is meant here: a cut that moved by a single sample between two runs
            // has to show up.
            EXPECT_EQ(run[i].start, runs[0][i].start);
            EXPECT_EQ(run[i].end, runs[0][i].end);
            EXPECT_EQ(run[i].samples, runs[0][i].samples);
        }
    }
}

TEST(SpeechWorker, AnEmptyChunkOrAnOddByteStillAnswersFed) {
    const ModelsFolder models;
    SpeechWorkerHarness worker(jobFor(models));
    ASSERT_TRUE(worker.ready());
    // The lengths are 0, 1 and 3 bytes while a sample takes 2, so chunks end in the middle of a
    // sample. Even these must be acknowledged, or feed() would wait until its 30 s time-out.
    worker.feed({QByteArray(), QByteArray(1, '\x7f'), QByteArray(3, '\0')});
    EXPECT_EQ(SpeechWorkerHarness::countOf<speech_reply::Fed>(worker.replies()), 3u);
    EXPECT_TRUE(worker.all<speech_reply::Utterance>().empty());
}

TEST(SpeechWorker, FlushWithoutSpeechOnlyAnswersFlushedEachTime) {
    const ModelsFolder models;
    SpeechWorkerHarness worker(jobFor(models));
    ASSERT_TRUE(worker.ready());
    // 8000 samples in chunks of 700 make 11 full chunks and a last one of 300.
    worker.feed(test::pcmChunks(test::silence(0.5), 700));
    worker.flush();
    // The harness counts the Flushed replies before it posts, so this call waits for a second
    // answer and is not satisfied by the first.
    worker.flush();
    const auto replies = worker.replies();
    EXPECT_EQ(SpeechWorkerHarness::countOf<speech_reply::Flushed>(replies), 2u);
    EXPECT_EQ(SpeechWorkerHarness::countOf<speech_reply::Utterance>(replies), 0u);
}

TEST(SpeechWorker, FlushEndsTheSpeechInProgressAndKeepsStreamTimes) {
    const ModelsFolder models;
    SpeechWorkerHarness worker(jobFor(models));
    ASSERT_TRUE(worker.ready());
    const Recording& recording = twoSentences();
    // Stop in the middle of the silence after the first sentence: too short
    // for the detector to end the segment by itself. Chunks of 700 samples
    // leave a remainder pending across the flush.
    const auto cut = static_cast<size_t>((recording.sentences[0].second + 0.3) * 16000);
    worker.feed(test::pcmChunks(
        std::vector<float>(recording.samples.begin(), recording.samples.begin() + long(cut)), 700));
    // Shows that the utterance found below is the flush's doing and not the detector's.
    EXPECT_TRUE(worker.all<speech_reply::Utterance>().empty());
    worker.flush();
    auto replies = worker.replies();
    // Flushed has to come after the utterance, so that whoever sees it knows the speech before the
    // flush has been delivered.
    ASSERT_TRUE(std::holds_alternative<speech_reply::Flushed>(replies.back()));
    auto utterances = worker.all<speech_reply::Utterance>();
    ASSERT_EQ(utterances.size(), 1u);
    EXPECT_NEAR(utterances[0].start, recording.sentences[0].first, 0.3);

    // The rest of the same recording follows, and its times must still count from the start of the
    // stream. Had the flush reset the clock, a sentence at 4.0 s after a cut at 2.8 s would be
    // reported at 1.2 s.
    worker.feed(test::pcmChunks(
        std::vector<float>(recording.samples.begin() + long(cut), recording.samples.end()), 700));
    utterances = worker.all<speech_reply::Utterance>();
    ASSERT_EQ(utterances.size(), 2u);
    EXPECT_NEAR(utterances[1].start, recording.sentences[1].first, 0.3);
    EXPECT_NEAR(utterances[1].end, recording.sentences[1].second, 0.3);
}

TEST(SpeechWorker, StopFreesEverythingAndAnswersBye) {
    const ModelsFolder models;
    SpeechWorkerHarness worker(jobFor(models));
    // The test keeps its own handle to the port, so that it can still post a request after the
    // worker has ended.
    const SpeechRequestPort port = worker.ready();
    ASSERT_TRUE(port);
    worker.stop();
    port->post(speech_request::Flush{});  // the worker has ended: nothing answers
    const auto replies = worker.replies();
    EXPECT_TRUE(std::holds_alternative<speech_reply::Bye>(replies.back()));
    EXPECT_EQ(SpeechWorkerHarness::countOf<speech_reply::Flushed>(replies), 0u);
}

TEST(SpeechWorker, AMissingModelFailsTheStartWithItsPath) {
    struct Case {
        ModelsFolder::Contents contents;
        QString missing;
    };
    // With both models absent the voice detector's file is named, so it is checked before the
    // recogniser. With the detector present, the encoder is the recogniser file reported.
    for (const Case& c :
         {Case{{.vad = false, .recognizer = false}, u"silero_vad.onnx"_qs},
          Case{{.vad = true, .recognizer = false},
               u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs}}) {
        const ModelsFolder models(c.contents);
        SpeechWorkerHarness worker(jobFor(models));
        EXPECT_FALSE(worker.ready());
        const auto failures = worker.all<speech_reply::Failed>();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].text,
                  u"Bad state: Speech model missing: "_qs + models.file(c.missing));
        // Failed is the sole reply, with no Ready before it and no Bye after it. The harness's
        // stop() relies on this and does not wait for Bye after a failed start.
        EXPECT_EQ(worker.replies().size(), 1u);
    }
}

// Malformed files that would end the library's process end only this stream.
TEST(SpeechWorker, ADamagedModelFailsTheStreamAndTheProcessLivesOn) {
    const QString tokens = u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/tokens.txt"_qs;
    // Each entry spoils one file of an otherwise complete folder. The token text is split into two
    // literals because a hex escape takes in all hex digits that follow it, and the "a" would be
    // read as part of the escape.
    const std::vector<std::pair<QString, QByteArray>> damages = {
        {tokens,
         "<unk> 0\n\xe2\x96\x81"
         "a 1\n"},
        {u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs, "not a model"},
        {u"silero_vad.onnx"_qs, QByteArray(4096, '\x01')},
    };
    for (const auto& [file, content] : damages) {
        const ModelsFolder models;
        models.write(file, content);
        SpeechWorkerHarness worker(jobFor(models));
        EXPECT_FALSE(worker.ready());
        const auto failures = worker.all<speech_reply::Failed>();
        ASSERT_EQ(failures.size(), 1u) << file.toStdString();
        // Only the beginning is compared. It must name the spoiled file, so that a user can tell
        // which one to replace.
        EXPECT_TRUE(failures[0].text.startsWith(u"Speech model unusable: "_qs + models.file(file)))
            << failures[0].text.toStdString();
    }
}

// A model that passes every check and still ends the library's process is
// met first by the helper program, whose death ends only the stream.
TEST(SpeechWorker, AModelThatEndsTheLibraryEndsOnlyTheHelper) {
    const ModelsFolder models;
    // This overwrites the working encoder that the constructor laid out. The other files stay
    // good, so the failure can come from the encoder alone.
    models.copyFrom(test::tinyModelsDir() + u"/damaged/encoder-without-pred-hidden.onnx"_qs,
                    u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs);
    SpeechWorkerHarness worker(jobFor(models));
    EXPECT_FALSE(worker.ready());
    const auto failures = worker.all<speech_reply::Failed>();
    ASSERT_EQ(failures.size(), 1u);
    // Here the message names the folder and not a single file, unlike the messages for files that
    // fail a check.
    EXPECT_TRUE(failures[0].text.startsWith(
        u"The speech library stopped while loading the models in "_qs + models.path() +
        u"; a model file there is damaged or of the wrong kind ("_qs))
        << failures[0].text.toStdString();
    // The library's own last words say what was wrong.
    EXPECT_TRUE(failures[0].text.endsWith(u"'pred_hidden' does not exist in the metadata)"_qs));
}

TEST(SpeechWorker, HotwordsReachTheRecogniser) {
    const ModelsFolder models;
    // Has to outlive the workers below, because the hotwords file is deleted along with this
    // folder.
    const QTemporaryDir hotwordsFolder;
    const QString hotwords = writeHotwords({u"zebra"_qs}, hotwordsFolder.path());
    const auto sentence =
        concat({test::silence(0.5), test::spokenSamples(u"Hello there."_qs), test::silence(1.0)});
    QStringList texts;
    // The empty path is the control run. If the audio alone already gave "zebra", finding it in
    // the second run would prove nothing about the hotwords.
    for (const QString& file : {QString(), hotwords}) {
        SpeechJob job = jobFor(models);
        job.hotwordsFile = file;
        SpeechWorkerHarness worker(job);
        ASSERT_TRUE(worker.ready());
        worker.feed(test::pcmChunks(sentence, 1600));
        const auto utterances = worker.all<speech_reply::Utterance>();
        ASSERT_EQ(utterances.size(), 1u);
        texts << utterances[0].text;
    }
    // The tiny model's joiner favours "a"; the hotword's bonus turns beam
    // search to "zebra".
    EXPECT_FALSE(texts[0].contains(u"zebra"_qs)) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(u"zebra"_qs)) << texts[1].toStdString();
}

TEST(SpeechWorker, ARejectedHotwordsFileFallsBackToGreedySearch) {
    const ModelsFolder models;
    SpeechJob job = jobFor(models);
    // No such file is laid out in the folder. Losing the hotwords must not cost the transcription:
    // both sentences still arrive and no Failed is posted.
    job.hotwordsFile = models.file(u"no-such-hotwords.txt"_qs);
    SpeechWorkerHarness worker(job);
    ASSERT_TRUE(worker.ready());
    worker.feed(test::pcmChunks(twoSentences().samples, 1600));
    const auto utterances = worker.all<speech_reply::Utterance>();
    ASSERT_EQ(utterances.size(), 2u);
    EXPECT_TRUE(utterances[0].text.startsWith(u"a"_qs));
    EXPECT_TRUE(worker.all<speech_reply::Failed>().empty());
}

TEST(SpeechWorker, CloudSegmentsAreNumberedAndDecodedOnRequest) {
    const ModelsFolder models;
    SpeechJob job = jobFor(models);
    job.cloud = true;
    SpeechWorkerHarness worker(job);
    const SpeechRequestPort port = worker.ready();
    ASSERT_TRUE(port);
    worker.feed(test::pcmChunks(twoSentences().samples, 1600));
    const auto segments = worker.all<speech_reply::CloudSegment>();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].number, 0);
    EXPECT_EQ(segments[1].number, 1);
    EXPECT_TRUE(worker.all<speech_reply::Utterance>().empty());
    EXPECT_NEAR(segments[1].start, twoSentences().sentences[1].first, 0.3);
    // The times must match the samples that are sent, so 24000 samples span 1.5 s. The tolerance
    // leaves room for the rounding of doubles and no more.
    EXPECT_NEAR(segments[1].end - segments[1].start,
                static_cast<double>(segments[1].samples.size()) / 16000, 1e-9);

    port->post(speech_request::Decode{1, segments[1].samples});
    // The worker has handed out no segment 7, and there are no samples to decode. The number is
    // simply given back with an empty text, so that a requester waiting for this answer is not
    // left hanging.
    port->post(speech_request::Decode{7, {}});
    ASSERT_TRUE(worker.waitForCount<speech_reply::Decoded>(2));
    const auto decoded = worker.all<speech_reply::Decoded>();
    EXPECT_EQ(decoded[0].number, 1);
    EXPECT_TRUE(decoded[0].text.startsWith(u"a"_qs));
    EXPECT_EQ(decoded[1].number, 7);
    EXPECT_EQ(decoded[1].text, QString());
}

TEST(SpeechWorker, SimilarityOnlyWithAVoiceprintAndAtLeastOneSecond) {
    const ModelsFolder models({.speaker = true});
    const auto shortWord = test::spokenSamples(u"Yes."_qs);
    // Checks the premise of the test: 16000 samples are one second, and how long the synthesiser
    // takes to say the word is not decided here.
    ASSERT_LT(shortWord.size(), 16000u);
    const auto recording = concat({twoSentences().samples, shortWord, test::silence(1.5)});
    const std::vector<float> voiceprint(32, 0.25f);

    for (bool withVoiceprint : {false, true}) {
        SpeechJob job = jobFor(models);
        job.cloud = true;
        if (withVoiceprint) {
            job.voiceprint = voiceprint;
        }
        SpeechWorkerHarness worker(job);
        ASSERT_TRUE(worker.ready());
        worker.feed(test::pcmChunks(recording, 1600));
        const auto segments = worker.all<speech_reply::CloudSegment>();
        ASSERT_EQ(segments.size(), 3u);
        // The speaker model is in the folder in both runs, so the voiceprint alone makes the
        // difference.
        if (!withVoiceprint) {
            for (const auto& segment : segments) {
                EXPECT_FALSE(segment.similarity.has_value());
            }
            continue;
        }
        const auto embedder = SpeakerEmbedder::load(models.path());
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(segments[i].similarity.has_value()) << i;
            // The expected value is computed from the samples the segment carries, which also
            // shows that the worker compared those same samples with the voiceprint.
            EXPECT_NEAR(*segments[i].similarity,
                        cosine(embedder->embed(segments[i].samples), voiceprint), 1e-6);
        }
        // The detector sets the segment's edges and could have widened the word to a second or
        // more, so its length is checked again before the absent similarity is blamed on it.
        EXPECT_LT(segments[2].samples.size(), 16000u);
        EXPECT_FALSE(segments[2].similarity.has_value());
    }
}

TEST(SpeechWorker, WithoutASpeakerModelThereIsNoSimilarity) {
    const ModelsFolder models;
    SpeechJob job = jobFor(models);
    // The default folder holds no speaker model, so this voiceprint has nothing to be compared
    // with. The transcription goes on without it.
    job.voiceprint = std::vector<float>(32, 0.25f);
    SpeechWorkerHarness worker(job);
    ASSERT_TRUE(worker.ready());
    worker.feed(test::pcmChunks(twoSentences().samples, 1600));
    const auto utterances = worker.all<speech_reply::Utterance>();
    ASSERT_EQ(utterances.size(), 2u);
    EXPECT_FALSE(utterances[0].similarity.has_value());
}

TEST(SpeechWorker, DenoisesWhenAskedAndTheModelIsThere) {
    if (test::realDenoiserPath().isEmpty()) {
        GTEST_SKIP() << "the trained GTCRN model is not on this machine (../shared/models/gtcrn)";
    }
    const ModelsFolder withModel({.denoiser = true});
    const ModelsFolder withoutModel;
    std::vector<std::vector<float>> segments;
    // Three runs over the same audio: denoising off, denoising on, and denoising on without its
    // model. The folders go by pointer because a ModelsFolder cannot be copied.
    for (const auto& [models, denoise] : {std::pair{&withModel, false}, std::pair{&withModel, true},
                                          std::pair{&withoutModel, true}}) {
        SpeechJob job = jobFor(*models);
        job.cloud = true;
        job.denoise = denoise;
        SpeechWorkerHarness worker(job);
        ASSERT_TRUE(worker.ready());
        worker.feed(test::pcmChunks(twoSentences().samples, 1600));
        const auto cloud = worker.all<speech_reply::CloudSegment>();
        ASSERT_FALSE(cloud.empty());
        segments.push_back(cloud[0].samples);
        EXPECT_TRUE(worker.all<speech_reply::Failed>().empty());
    }
    EXPECT_NE(segments[1], segments[0]);  // denoised
    EXPECT_EQ(segments[2], segments[0]);  // no model: silently undenoised
}

}  // namespace
}  // namespace tandiq
