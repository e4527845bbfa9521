// tandiq-speech-check: builds the speech models of one transcription job and
// runs each once on silence. The application runs it before a speech worker
// builds the same models, because the speech library ends the process on
// some malformed models: here that ends only this program.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/services/speech_to_text/speech_model_probe.h"
#include "core/services/speech_to_text/speech_models.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: %s MODELS HOTWORDS DENOISE VOICEPRINT\n",
                     tandiq::kSpeechCheckProgram);
        return 2;
    }
    try {
        tandiq::SpeechModels models = tandiq::loadSpeechModels(tandiq::speechCheckJob(arguments));
        const std::vector<float> silence(16000, 0.0f);
        for (size_t offset = 0; offset + tandiq::VoiceActivityDetector::kWindow <= silence.size();
             offset += tandiq::VoiceActivityDetector::kWindow) {
            models.detector->acceptWindow(silence.data() + offset);
        }
        models.recognizer->decode(silence);
        if (models.denoiser) {
            models.denoiser->run(silence);
            models.denoiser->flush();
        }
        if (models.embedder) {
            models.embedder->embed(silence);
        }
        models.release();
    } catch (const std::exception& error) {
        std::fprintf(stdout, "%s\n", error.what());
        return tandiq::kSpeechCheckRefused;
    }
    return tandiq::kSpeechCheckLoaded;
}
