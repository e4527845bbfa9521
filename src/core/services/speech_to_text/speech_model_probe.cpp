/*
 * Translates a speech job into the helper program's arguments and back, and starts the probe with
 * the files that job depends on. Both directions use the same five positions, so a change to one
 * must be made to the other.
 */
#include "core/services/speech_to_text/speech_model_probe.h"

#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/model_probe.h"
#include "core/services/speech_to_text/speech_recognizer.h"

namespace tandiq {

QStringList speechCheckArguments(const SpeechJob& job) {
    return {u"stream"_qs, job.modelsDir, job.hotwordsFile, job.denoise ? u"1"_qs : u"0"_qs,
            job.voiceprint ? u"1"_qs : u"0"_qs};
}

// Position 0 holds the mode and is not read here. A missing argument reads as empty text, which
// leaves its option off.
SpeechJob speechCheckJob(const QStringList& arguments) {
    SpeechJob job;
    job.modelsDir = arguments.value(1);
    job.hotwordsFile = arguments.value(2);
    job.denoise = arguments.value(3) == u"1";
    if (arguments.value(4) == u"1") {
        // Only the presence of a voiceprint crosses over, as "1"; its values do not. An empty
        // vector is enough to have the embedder loaded.
        job.voiceprint = std::vector<float>();
    }
    return job;
}

void probeSpeechModels(const SpeechJob& job) {
    const QString folder = job.modelsDir + u'/' + QLatin1String(SpeechRecognizer::kModelFolder);
    QStringList files = {job.modelsDir + u"/silero_vad.onnx"_qs, folder + u"/encoder.int8.onnx"_qs,
                         folder + u"/decoder.int8.onnx"_qs, folder + u"/joiner.int8.onnx"_qs,
                         folder + u"/tokens.txt"_qs};
    // The hotwords file is left out: it changes with the glossary, and what
    // it may hold (plain ASCII words) cannot upset the library.
    if (job.denoise) {
        // The optional files follow the same job options that loadSpeechModels() tests, so the two
        // lists must be kept in step.
        files << job.modelsDir + u"/gtcrn_simple.onnx"_qs;
    }
    if (job.voiceprint) {
        files << SpeakerEmbedder::speakerModelPath(job.modelsDir);
    }
    probeModelsInHelper(speechCheckArguments(job), files, job.modelsDir);
}

}  // namespace tandiq
