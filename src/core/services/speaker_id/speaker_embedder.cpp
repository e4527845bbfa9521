/*
 * Turns speech samples into embeddings through the speech library's extractor, and uses them to
 * score speech against a voiceprint or to make a new one. load() hands out an embedder only once
 * the extractor exists. similarity() and voiceprintOf() both go through embed(), which opens and
 * destroys a stream for each call, so no audio carries over between calls. The extractor is the
 * one shared state, and nothing may be embedded after free().
 */
#include "core/services/speaker_id/speaker_embedder.h"

#include <QFileInfo>
#include <algorithm>

#include "core/services/speech_engine/model_checks.h"
#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {

QString SpeakerEmbedder::speakerModelPath(const QString& modelsDir) {
    return modelsDir + u"/speaker/"_qs + QLatin1String(kModelName) + u".onnx"_qs;
}

std::unique_ptr<SpeakerEmbedder> SpeakerEmbedder::load(const QString& modelsDir) {
    const QString path = speakerModelPath(modelsDir);
    if (!QFileInfo::exists(path)) {
        return nullptr;
    }
    // Comes before the library opens the file, so a malformed model is reported as an exception of
    // its own.
    checkSpeakerModel(path);
    const sherpa::Functions& library = SherpaLibrary::get();
    // The config stores only a pointer to these bytes, so the array must live until the extractor
    // has been created.
    const QByteArray model = path.toUtf8();
    sherpa::SpeakerEmbeddingExtractorConfig config;
    config.model = model.constData();
    config.numThreads = 2;
    config.debug = 0;
    config.provider = "cpu";
    const auto* extractor = library.createSpeakerEmbeddingExtractor(&config);
    if (extractor == nullptr) {
        throw SpeechEngineError(QStringLiteral("The speaker model could not be loaded: ") + path);
    }
    // The constructor is private, so std::make_unique cannot be used.
    return std::unique_ptr<SpeakerEmbedder>(new SpeakerEmbedder(extractor));
}

SpeakerEmbedder::SpeakerEmbedder(const sherpa::SpeakerEmbeddingExtractor* extractor)
    : extractor_(extractor) {}

SpeakerEmbedder::~SpeakerEmbedder() {
    free();
}

void SpeakerEmbedder::free() {
    if (extractor_ != nullptr) {
        SherpaLibrary::get().destroySpeakerEmbeddingExtractor(extractor_);
        // Cleared so that the destructor, which calls free() again, does not destroy the extractor
        // twice.
        extractor_ = nullptr;
    }
}

Embedding SpeakerEmbedder::embed(const std::vector<float>& samples) const {
    const sherpa::Functions& library = SherpaLibrary::get();
    const auto* stream = library.speakerCreateStream(extractor_);
    Embedding result;
    library.onlineStreamAcceptWaveform(stream, 16000, samples.data(),
                                       static_cast<int32_t>(samples.size()));
    // Marks the end of the audio before readiness is asked; too short an input then leaves the
    // result empty.
    library.onlineStreamInputFinished(stream);
    if (library.speakerIsReady(extractor_, stream) != 0) {
        const float* values = library.speakerComputeEmbedding(extractor_, stream);
        if (values != nullptr) {
            const int dim = library.speakerEmbeddingDim(extractor_);
            // The values are copied because the library's array is destroyed on the next line. A
            // negative dimension is taken as 0, as it would put the end of the range before its
            // start.
            result.assign(values, values + std::max(dim, 0));
            library.speakerDestroyEmbedding(values);
        }
    }
    library.destroyOnlineStream(stream);
    return result;
}

std::optional<double> SpeakerEmbedder::similarity(const std::vector<float>& samples,
                                                  const Embedding& voiceprint) const {
    // 16000 samples are one second at 16 kHz, so 15999 samples give no score.
    if (samples.size() < static_cast<size_t>(kMinSimilaritySamples)) {
        return std::nullopt;
    }
    const Embedding embedding = embed(samples);
    if (embedding.empty()) {
        return std::nullopt;
    }
    return cosine(embedding, voiceprint);
}

std::pair<double, Embedding> SpeakerEmbedder::voiceprintOf(
    const std::vector<float>& samples) const {
    std::vector<Embedding> embeddings;
    // Windows follow each other without overlap, and a shorter rest is left out: 112000 samples
    // give windows at 0 and 48000, and the last 16000 samples are unused.
    for (size_t start = 0; start + kWindowSamples <= samples.size(); start += kWindowSamples) {
        const std::vector<float> window(
            samples.begin() + static_cast<std::ptrdiff_t>(start),
            samples.begin() + static_cast<std::ptrdiff_t>(start + kWindowSamples));
        Embedding embedding = embed(window);
        if (!embedding.empty()) {
            embeddings.push_back(std::move(embedding));
        }
    }
    // Happens when the recording is shorter than one window or no window gave an embedding.
    if (embeddings.empty()) {
        return {0.0, {}};
    }
    Embedding voiceprint = averageVoiceprint(embeddings);
    // Consistency is the lowest similarity of a window to the average, so windows at 0.90, 0.85
    // and 0.60 give 0.60 and one odd window is enough to pull it down. A single window scores
    // about 1, being compared with itself.
    double consistency = 1.0;
    for (const Embedding& embedding : embeddings) {
        consistency = std::min(consistency, cosine(embedding, voiceprint));
    }
    return {consistency, std::move(voiceprint)};
}

}  // namespace tandiq
