#pragma once

#include <QString>
#include <vector>

namespace tandiq {

namespace sherpa {
struct OnlineSpeechDenoiser;
}

// A streaming GTCRN speech denoiser of the speech library. Its output per
// call may be shorter or longer than its input; flush() gives the rest.
class SpeechDenoiser {
public:
    // Throws SpeechModelError or SpeechEngineError.
    explicit SpeechDenoiser(const QString& modelPath);
    ~SpeechDenoiser();
    SpeechDenoiser(const SpeechDenoiser&) = delete;
    SpeechDenoiser& operator=(const SpeechDenoiser&) = delete;

    std::vector<float> run(const std::vector<float>& samples);
    std::vector<float> flush();

private:
    const sherpa::OnlineSpeechDenoiser* denoiser_;
};

}  // namespace tandiq
