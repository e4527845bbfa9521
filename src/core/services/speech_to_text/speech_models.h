#pragma once

#include <memory>

#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/speech_denoiser.h"
#include "core/services/speech_engine/voice_activity_detector.h"
#include "core/services/speech_to_text/speech_recognizer.h"
#include "core/services/speech_to_text/speech_worker_messages.h"

namespace tandiq {

// Every native object one transcription stream needs.
struct SpeechModels {
    std::unique_ptr<VoiceActivityDetector> detector;
    std::unique_ptr<SpeechRecognizer> recognizer;
    std::unique_ptr<SpeechDenoiser> denoiser;   // none: not denoised
    std::unique_ptr<SpeakerEmbedder> embedder;  // none: no similarities

    // Frees the detector, recogniser, denoiser and embedder, in this order.
    void release();
};

// Builds them for `job` as its stream needs them: a missing detector or
// encoder fails with "Bad state: Speech model missing: <path>"; a recogniser
// that cannot take the hotwords is built again without them; the denoiser
// only when asked for and present; the embedder only with a voiceprint.
SpeechModels loadSpeechModels(const SpeechJob& job);

}  // namespace tandiq
