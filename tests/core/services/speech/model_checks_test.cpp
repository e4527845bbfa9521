/*
 * Checks the tests a model file must pass before the speech library may load it, and the reader
 * that takes input names and metadata out of an ONNX file. One test accepts usable models; another
 * damages a shared models folder case by case and expects each check to refuse with its own
 * reason. The damage and the check of a case are stored as functions and run in pairs, with the
 * recognizer's files put back in between.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "core/services/speech_engine/model_checks.h"
#include "core/services/speech_engine/onnx_model_info.h"
#include "speech_test_files.h"

namespace tandiq {
namespace {

using test::ModelsFolder;

// A file that can't be opened marks the test as failed but doesn't stop it; the result is then
// empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// An empty result means the check passed. Only SpeechModelError is caught, so an exception of
// another type escapes and fails the test.
std::string failureOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const SpeechModelError& error) {
        return error.what();
    }
    return "";
}

TEST(OnnxModelInfo, ReadsInputsAndMetadataWithoutTheWeights) {
    const OnnxModelInfo vad = readOnnxModelInfo(test::speechRuntimeDir() + u"/silero_vad.onnx"_qs);
    EXPECT_EQ(vad.inputs, (QStringList{u"input"_qs, u"state"_qs, u"sr"_qs}));
    EXPECT_EQ(vad.irVersion, 8);

    const OnnxModelInfo encoder =
        readOnnxModelInfo(test::tinyModelsDir() +
                          u"/sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs);
    EXPECT_EQ(encoder.inputs, (QStringList{u"audio_signal"_qs, u"length"_qs}));
    // Metadata values are text, even for numbers. This size leaves out the blank token: 53 and the
    // blank make the 54 tokens that the transducer check asks for below.
    EXPECT_EQ(encoder.metadata.at(u"vocab_size"_qs), u"53"_qs);
}

TEST(ModelChecks, AcceptTheModelsTheLibraryLoads) {
    const ModelsFolder models({.speaker = true});
    EXPECT_NO_THROW(checkVadModel(models.file(u"silero_vad.onnx"_qs)));
    EXPECT_NO_THROW(checkTransducerModel(models.recognizerFolder()));
    EXPECT_NO_THROW(checkSpeakerModel(models.file(u"speaker/nemo_en_titanet_small.onnx"_qs)));
    // The real denoiser is optional, and without a path to it this check is left out.
    if (!test::realDenoiserPath().isEmpty()) {
        EXPECT_NO_THROW(checkDenoiserModel(test::realDenoiserPath()));
    }
}

// Each of these ends the speech library's whole process when it is loaded.
TEST(ModelChecks, RefuseWhatWouldEndTheLibrary) {
    const ModelsFolder models;
    const QString folder = models.recognizerFolder();
    const QByteArray tokens = readFile(folder + u"/tokens.txt"_qs);

    // The reason is a part of the expected message, so a case that is refused on other grounds
    // still fails.
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void()> check;
        const char* reason;
    };
    // The functions refer to the folder and tokens above and touch no file until the loop calls
    // them.
    const std::vector<Case> cases = {
        {"tokens without <blk>",
         [&] {
             models.write(u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/tokens.txt"_qs,
                          QByteArray(tokens).replace("<blk>", "<end>"));
         },
         [&] { checkTransducerModel(folder); }, "no blank token <blk>"},
        {"tokens with a line too few",
         [&] {
             // Cuts out the second line: the text up to the first line break is joined to the text
             // after the second, so "a 0, b 1, c 2" on three lines would keep a and c. That leaves
             // 53 of 54 tokens.
             models.write(u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/tokens.txt"_qs,
                          tokens.left(tokens.indexOf('\n') + 1) +
                              tokens.mid(tokens.indexOf('\n', tokens.indexOf('\n') + 1) + 1));
         },
         [&] { checkTransducerModel(folder); }, "53 tokens where the model has 54"},
        {"an encoder that is not ONNX",
         [&] {
             models.write(u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs,
                          "<html>not found</html>");
         },
         [&] { checkTransducerModel(folder); }, "not an ONNX model"},
        {"a truncated joiner",
         [&] {
             // The first 300 bytes are real model data, so the refusal must come from the missing
             // rest and not from a foreign beginning.
             models.write(
                 u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/joiner.int8.onnx"_qs,
                 readFile(test::tinyModelsDir() +
                          u"/sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/joiner.int8.onnx"_qs)
                     .left(300));
         },
         [&] { checkTransducerModel(folder); }, "not an ONNX model"},
        {"a detector in half precision",
         [&] {
             models.copyFrom(test::speechRuntimeDir() + u"/unusable/silero_vad_half.onnx"_qs,
                             u"silero_vad.onnx"_qs);
         },
         [&] { checkVadModel(models.file(u"silero_vad.onnx"_qs)); }, "unexpected inputs"},
        {"a detector without branches",
         [&] {
             models.copyFrom(test::speechRuntimeDir() + u"/unusable/silero_vad_op18_ifless.onnx"_qs,
                             u"silero_vad.onnx"_qs);
         },
         [&] { checkVadModel(models.file(u"silero_vad.onnx"_qs)); }, "unexpected inputs"},
        {"a transducer encoder in the detector's place",
         [&] { models.copyFrom(folder + u"/decoder.int8.onnx"_qs, u"silero_vad.onnx"_qs); },
         [&] { checkVadModel(models.file(u"silero_vad.onnx"_qs)); }, "unexpected inputs"},
        {"a denoiser that is the detector",
         [&] {
             models.copyFrom(test::speechRuntimeDir() + u"/silero_vad.onnx"_qs,
                             u"gtcrn_simple.onnx"_qs);
         },
         [&] { checkDenoiserModel(models.file(u"gtcrn_simple.onnx"_qs)); }, "unexpected inputs"},
        {"a speaker model that is empty",
         [&] { models.write(u"speaker/nemo_en_titanet_small.onnx"_qs, ""); },
         [&] { checkSpeakerModel(models.file(u"speaker/nemo_en_titanet_small.onnx"_qs)); },
         "not an ONNX model"},
        {"a vocabulary line without its tab",
         [&] { models.write(u"bpe.vocab"_qs, "a\t-1\nb -2\n"); },
         [&] { checkBpeVocab(models.file(u"bpe.vocab"_qs)); }, "line 2 is not"},
    };
    for (const Case& c : cases) {
        // The damage must come right before its check, because cases reuse the same paths: two of
        // them put a different file at silero_vad.onnx.
        c.damage();
        const std::string failure = failureOf(c.check);
        EXPECT_NE(failure.find("Speech model unusable: "), std::string::npos) << c.name;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
        // Undo for the next case.
        models.write(u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/tokens.txt"_qs, tokens);
        // Only the tokens, encoder and joiner are put back. The detector, denoiser, speaker model
        // and vocabulary stay damaged, which works because each case that checks one of them
        // writes it first. A new case must do the same or add its file here.
        models.copyFrom(test::tinyModelsDir() +
                            u"/sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs,
                        u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/encoder.int8.onnx"_qs);
        models.copyFrom(test::tinyModelsDir() +
                            u"/sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/joiner.int8.onnx"_qs,
                        u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/joiner.int8.onnx"_qs);
    }
}

}  // namespace
}  // namespace tandiq
