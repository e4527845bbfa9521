#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/services/speaker_id/voiceprint_math.h"

namespace tandiq {

namespace sherpa {
struct SpeakerEmbeddingExtractor;
}

// One speaker-embedding extractor of the speech library, owned by the worker
// that loaded it and used by that worker's thread only.
class SpeakerEmbedder {
public:
    static constexpr const char* kModelName = "nemo_en_titanet_small";
    static constexpr int kMinSimilaritySamples = 16000;
    static constexpr int kWindowSamples = 48000;

    // modelsDir + "/speaker/nemo_en_titanet_small.onnx".
    static QString speakerModelPath(const QString& modelsDir);

    // None when the model file is missing. Throws SpeechModelError for a
    // malformed file and SpeechEngineError when the library refuses it.
    static std::unique_ptr<SpeakerEmbedder> load(const QString& modelsDir);

    ~SpeakerEmbedder();
    SpeakerEmbedder(const SpeakerEmbedder&) = delete;
    SpeakerEmbedder& operator=(const SpeakerEmbedder&) = delete;

    // The embedding of 16 kHz mono samples; empty when the extractor has
    // too little audio.
    Embedding embed(const std::vector<float>& samples) const;

    // None below one second of audio or without an embedding.
    std::optional<double> similarity(const std::vector<float>& samples,
                                     const Embedding& voiceprint) const;

    // (consistency, voiceprint) of whole 3-second windows.
    std::pair<double, Embedding> voiceprintOf(const std::vector<float>& samples) const;

    // Frees the extractor; the destructor does it too.
    void free();

private:
    explicit SpeakerEmbedder(const sherpa::SpeakerEmbeddingExtractor* extractor);
    const sherpa::SpeakerEmbeddingExtractor* extractor_;
};

}  // namespace tandiq
