/*
 * Wraps one detector of the library as a queue of speech segments. Audio goes in through
 * acceptWindow(), finished segments are read with front() and removed with popFront(), and flush()
 * at the end of the audio closes speech that is still open. Without popFront(), front() keeps
 * giving the same segment.
 */
#include "core/services/speech_engine/voice_activity_detector.h"

#include "core/services/speech_engine/model_checks.h"
#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {

VoiceActivityDetector::VoiceActivityDetector(const QString& modelPath, Settings settings) {
    checkVadModel(modelPath);
    const sherpa::Functions& library = SherpaLibrary::get();
    // Keeps the path's bytes alive until the create call below has read them.
    const QByteArray model = modelPath.toUtf8();
    sherpa::VadModelConfig config;
    config.sileroVad.model = model.constData();
    config.sileroVad.threshold = 0.5f;
    config.sileroVad.minSilenceDuration = settings.minSilenceSeconds;
    config.sileroVad.minSpeechDuration = 0.25f;
    // Counted in samples, unlike the durations around it, which are seconds: 512 samples at 16000
    // a second are 32 ms.
    config.sileroVad.windowSize = kWindow;
    config.sileroVad.maxSpeechDuration = 20.0f;
    config.sampleRate = 16000;
    config.numThreads = 1;
    config.provider = "cpu";
    config.debug = 0;
    detector_ = library.createVoiceActivityDetector(&config, settings.bufferSeconds);
    if (detector_ == nullptr) {
        throw SpeechEngineError(QStringLiteral("The voice-activity detector could not be built: ") +
                                modelPath);
    }
}

VoiceActivityDetector::~VoiceActivityDetector() {
    SherpaLibrary::get().destroyVoiceActivityDetector(detector_);
}

// Reads exactly kWindow floats from the pointer, so the caller must hold back a shorter remainder
// or pad it.
void VoiceActivityDetector::acceptWindow(const float* samples) {
    SherpaLibrary::get().vadAcceptWaveform(detector_, samples, kWindow);
}

std::optional<VoiceActivityDetector::Segment> VoiceActivityDetector::front() const {
    const sherpa::Functions& library = SherpaLibrary::get();
    // Asked first, because vadFront needs a segment to be waiting.
    if (library.vadEmpty(detector_) != 0) {
        return std::nullopt;
    }
    const sherpa::SpeechSegment* segment = library.vadFront(detector_);
    // The samples are copied here, before the library's segment is destroyed, so the result stays
    // valid after popFront() or reset().
    Segment result{segment->start,
                   std::vector<float>(segment->samples, segment->samples + segment->n)};
    library.destroySpeechSegment(segment);
    return result;
}

void VoiceActivityDetector::popFront() {
    SherpaLibrary::get().vadPop(detector_);
}

void VoiceActivityDetector::flush() {
    SherpaLibrary::get().vadFlush(detector_);
}

void VoiceActivityDetector::reset() {
    SherpaLibrary::get().vadReset(detector_);
}

}  // namespace tandiq
