#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tandiq {

namespace sherpa {
struct VoiceActivityDetector;
}

// A Silero voice-activity detector of the speech library, fed in windows of
// 512 samples at 16 kHz. Used by one thread.
class VoiceActivityDetector {
public:
    static constexpr int kWindow = 512;

    struct Settings {
        float minSilenceSeconds;
        float bufferSeconds;
    };

    struct Segment {
        int start;  // samples counted since the detector was built or reset
        std::vector<float> samples;
    };

    // Throws SpeechModelError for a malformed model and SpeechEngineError
    // when the library cannot build the detector.
    VoiceActivityDetector(const QString& modelPath, Settings settings);
    ~VoiceActivityDetector();
    VoiceActivityDetector(const VoiceActivityDetector&) = delete;
    VoiceActivityDetector& operator=(const VoiceActivityDetector&) = delete;

    void acceptWindow(const float* samples);
    // The oldest finished segment, if any; popFront() removes it.
    std::optional<Segment> front() const;
    void popFront();
    void flush();
    void reset();

private:
    const sherpa::VoiceActivityDetector* detector_;
};

}  // namespace tandiq
