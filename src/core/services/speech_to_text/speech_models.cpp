/*
 * Builds the set of models one transcription stream needs, in a fixed order: library, file check,
 * detector, recogniser, then the optional denoiser and embedder. A failure on the way throws, and
 * the models already built are destroyed with the local SpeechModels. Callers test denoiser and
 * embedder for null before using them.
 */
#include "core/services/speech_to_text/speech_models.h"

#include <QFileInfo>

#include "core/services/speech_engine/private_files.h"
#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {

namespace {

// The state error form in which a start failure reaches the main side.
class BadState : public std::runtime_error {
public:
    explicit BadState(const QString& message)
        : std::runtime_error(("Bad state: " + message).toStdString()) {}
};

// Any standard exception from the attempt with hotwords leads to a second one without them, so a
// bad hotwords file costs accuracy and not the stream. If the second attempt fails too, its
// exception reaches the caller.
std::unique_ptr<SpeechRecognizer> buildRecognizer(const QString& modelFolder,
                                                  const QString& hotwordsFile) {
    const QString folder = privateSpeechFolder();
    if (!hotwordsFile.isEmpty()) {
        try {
            return std::make_unique<SpeechRecognizer>(modelFolder, hotwordsFile, folder);
        } catch (const std::exception&) {
            // Without hotwords the recogniser still works: greedy search.
        }
    }
    return std::make_unique<SpeechRecognizer>(modelFolder, QString(), folder);
}

}  // namespace

void SpeechModels::release() {
    detector.reset();
    recognizer.reset();
    denoiser.reset();
    // The embedder may be null, and is so after a first release(), so a second call does no harm.
    if (embedder) {
        embedder->free();
        embedder.reset();
    }
}

SpeechModels loadSpeechModels(const SpeechJob& job) {
    // Called for its exception alone: a library that cannot be used is reported before any missing
    // model.
    SherpaLibrary::get();
    const QString vadPath = job.modelsDir + u"/silero_vad.onnx"_qs;
    const QString modelFolder =
        job.modelsDir + u'/' + QLatin1String(SpeechRecognizer::kModelFolder);
    // Checks one file for the detector and one for the recogniser, so a missing download is named
    // by its path.
    for (const QString& required : {vadPath, modelFolder + u"/encoder.int8.onnx"_qs}) {
        if (!QFileInfo::exists(required)) {
            throw BadState(u"Speech model missing: "_qs + required);
        }
    }
    SpeechModels models;
    models.detector = std::make_unique<VoiceActivityDetector>(
        vadPath,
        VoiceActivityDetector::Settings{.minSilenceSeconds = 0.7f, .bufferSeconds = 60.0f});
    models.recognizer = buildRecognizer(modelFolder, job.hotwordsFile);
    const QString denoiserPath = job.modelsDir + u"/gtcrn_simple.onnx"_qs;
    // A missing denoiser model is no error: the stream then runs without denoising, even if the
    // job asked for it.
    if (job.denoise && QFileInfo::exists(denoiserPath)) {
        models.denoiser = std::make_unique<SpeechDenoiser>(denoiserPath);
    }
    if (job.voiceprint) {
        models.embedder = SpeakerEmbedder::load(job.modelsDir);
    }
    return models;
}

}  // namespace tandiq
