/*
 * Wraps one denoiser object of the library from creation to destruction. Both run() and flush()
 * pass the library's answer through take(), so callers get vectors of their own and never hold
 * library memory.
 */
#include "core/services/speech_engine/speech_denoiser.h"

#include "core/services/speech_engine/model_checks.h"
#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {

namespace {

// Copies the samples and then frees the library's buffer; the reverse order would read freed
// memory. A null answer becomes an empty vector, so no output yet is not an error.
std::vector<float> take(const sherpa::DenoisedAudio* audio) {
    std::vector<float> samples;
    if (audio != nullptr) {
        samples.assign(audio->samples, audio->samples + audio->n);
        SherpaLibrary::get().destroyDenoisedAudio(audio);
    }
    return samples;
}

}  // namespace

SpeechDenoiser::SpeechDenoiser(const QString& modelPath) {
    checkDenoiserModel(modelPath);
    // Must stay a named local: the config keeps only a pointer into these bytes, which the create
    // call reads.
    const QByteArray model = modelPath.toUtf8();
    sherpa::DenoiserModelConfig config;
    config.gtcrn.model = model.constData();
    config.numThreads = 1;
    config.provider = "cpu";
    config.debug = 0;
    denoiser_ = SherpaLibrary::get().createOnlineSpeechDenoiser(&config);
    if (denoiser_ == nullptr) {
        throw SpeechEngineError(QStringLiteral("The speech denoiser could not be built: ") +
                                modelPath);
    }
}

SpeechDenoiser::~SpeechDenoiser() {
    SherpaLibrary::get().destroyOnlineSpeechDenoiser(denoiser_);
}

std::vector<float> SpeechDenoiser::run(const std::vector<float>& samples) {
    return take(SherpaLibrary::get().denoiserRun(denoiser_, samples.data(),
                                                 static_cast<int32_t>(samples.size()), 16000));
}

std::vector<float> SpeechDenoiser::flush() {
    return take(SherpaLibrary::get().denoiserFlush(denoiser_));
}

}  // namespace tandiq
