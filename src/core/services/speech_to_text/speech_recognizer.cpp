/*
 * Wraps one native recogniser: the constructor checks the model folder, fills the library's
 * configuration and builds the object, decode() turns one block of samples into text, and the
 * destructor frees the object. Whether a hotwords file is given settles the vocabulary, the
 * modelling unit and the search method together. Each decode() makes and frees a native stream of
 * its own, so no audio carries over from one call to the next.
 */
#include "core/services/speech_to_text/speech_recognizer.h"

#include "core/services/speech_engine/model_checks.h"
#include "core/services/speech_engine/sherpa_library.h"
#include "core/services/speech_to_text/hotwords.h"

namespace tandiq {

SpeechRecognizer::SpeechRecognizer(const QString& modelFolder, const QString& hotwordsFile,
                                   const QString& privateFolder) {
    checkTransducerModel(modelFolder);
    const bool withHotwords = !hotwordsFile.isEmpty();
    QByteArray vocabulary;
    if (withHotwords) {
        const QString vocabularyPath = bpeVocab(modelFolder, privateFolder);
        checkBpeVocab(vocabularyPath);
        vocabulary = vocabularyPath.toUtf8();
    }
    // The configuration holds bare char pointers, so these byte arrays must stay alive, and
    // unchanged, until createOfflineRecognizer has returned; a temporary in their place would
    // leave it reading freed memory.
    const QByteArray encoder = (modelFolder + u"/encoder.int8.onnx"_qs).toUtf8();
    const QByteArray decoder = (modelFolder + u"/decoder.int8.onnx"_qs).toUtf8();
    const QByteArray joiner = (modelFolder + u"/joiner.int8.onnx"_qs).toUtf8();
    const QByteArray tokens = (modelFolder + u"/tokens.txt"_qs).toUtf8();
    const QByteArray hotwords = hotwordsFile.toUtf8();

    sherpa::OfflineRecognizerConfig config;
    config.featConfig = {16000, 80};
    config.modelConfig.transducer.encoder = encoder.constData();
    config.modelConfig.transducer.decoder = decoder.constData();
    config.modelConfig.transducer.joiner = joiner.constData();
    config.modelConfig.tokens = tokens.constData();
    config.modelConfig.numThreads = 4;
    config.modelConfig.debug = 0;
    config.modelConfig.provider = "cpu";
    config.modelConfig.modelType = "nemo_transducer";
    config.modelConfig.modelingUnit = withHotwords ? "bpe" : "";
    config.modelConfig.bpeVocab = vocabulary.constData();
    config.lmConfig.scale = 1.0f;
    // Hotwords act only in the beam search, which weighs several candidate texts at once; greedy
    // search keeps a single one and has nothing to boost.
    config.decodingMethod = withHotwords ? "modified_beam_search" : "greedy_search";
    config.maxActivePaths = 4;
    config.hotwordsFile = hotwords.constData();
    config.hotwordsScore = 2.0f;
    config.blankPenalty = 0.0f;
    recognizer_ = SherpaLibrary::get().createOfflineRecognizer(&config);
    // A constructor that throws gets no destructor call, and with a null recogniser there is
    // nothing to free here.
    if (recognizer_ == nullptr) {
        throw SpeechEngineError(QStringLiteral("The speech recogniser could not be built from ") +
                                modelFolder);
    }
}

SpeechRecognizer::~SpeechRecognizer() {
    SherpaLibrary::get().destroyOfflineRecognizer(recognizer_);
}

QString SpeechRecognizer::decode(const std::vector<float>& samples) const {
    if (samples.empty()) {
        return {};  // nothing to hear; the encoder is never run on zero frames
    }
    const sherpa::Functions& library = SherpaLibrary::get();
    const auto* stream = library.createOfflineStream(recognizer_);
    library.acceptWaveformOffline(stream, 16000, samples.data(),
                                  static_cast<int32_t>(samples.size()));
    library.decodeOfflineStream(recognizer_, stream);
    const auto* result = library.getOfflineStreamResult(stream);
    // fromUtf8 copies the text, so it outlives the native result freed just below; a null result
    // gives an empty text.
    QString text = result != nullptr ? QString::fromUtf8(result->text).trimmed() : QString();
    if (result != nullptr) {
        library.destroyOfflineRecognizerResult(result);
    }
    library.destroyOfflineStream(stream);
    return text;
}

}  // namespace tandiq
