// tandiq-speech-check: builds the speech models of one transcription stream
// ("stream MODELS HOTWORDS DENOISE VOICEPRINT") or of one enrolment
// ("enroll MODELS") and runs each once on silence. The application runs it
// before a worker builds the same models, because the speech library ends
// the process on some malformed models: here that ends only this program.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/services/speaker_id/enroll_worker.h"
#include "core/services/speech_engine/model_probe.h"
#include "core/services/speech_to_text/speech_model_probe.h"
#include "core/services/speech_to_text/speech_models.h"

namespace {

const std::vector<float> kSilence(16000, 0.0f);

void listen(tandiq::VoiceActivityDetector& detector) {
    for (size_t offset = 0; offset + tandiq::VoiceActivityDetector::kWindow <= kSilence.size();
         offset += tandiq::VoiceActivityDetector::kWindow) {
        detector.acceptWindow(kSilence.data() + offset);
    }
}

void checkStream(const QStringList& arguments) {
    tandiq::SpeechModels models = tandiq::loadSpeechModels(tandiq::speechCheckJob(arguments));
    listen(*models.detector);
    models.recognizer->decode(kSilence);
    if (models.denoiser) {
        models.denoiser->run(kSilence);
        models.denoiser->flush();
    }
    if (models.embedder) {
        models.embedder->embed(kSilence);
    }
    models.release();
}

void checkEnrollment(const QStringList& arguments) {
    tandiq::EnrollModels models = tandiq::loadEnrollModels(arguments.value(1));
    listen(*models.detector);
    models.embedder->embed(kSilence);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (!((mode == u"stream" && arguments.size() == 5) ||
          (mode == u"enroll" && arguments.size() == 2))) {
        std::fprintf(stderr,
                     "usage: tandiq-speech-check stream MODELS HOTWORDS DENOISE VOICEPRINT\n"
                     "       tandiq-speech-check enroll MODELS\n");
        return tandiq::kSpeechCheckUsage;
    }
    try {
        if (mode == u"stream") {
            checkStream(arguments);
        } else {
            checkEnrollment(arguments);
        }
    } catch (const std::exception& error) {
        std::fprintf(stdout, "%s\n", error.what());
        return tandiq::kSpeechCheckRefused;
    }
    return tandiq::kSpeechCheckLoaded;
}
