#include "core/services/speech_to_text/speech_worker.h"

#include <QFileInfo>
#include <exception>

#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/pcm.h"
#include "core/services/speech_engine/private_files.h"
#include "core/services/speech_engine/sherpa_library.h"
#include "core/services/speech_engine/speech_denoiser.h"
#include "core/services/speech_engine/voice_activity_detector.h"
#include "core/services/speech_engine/worker_threads.h"
#include "core/services/speech_to_text/speech_recognizer.h"

namespace tandiq {

namespace {

constexpr double kSampleRate = 16000.0;

// The state error form in which a start failure reaches the main side.
class BadState : public std::runtime_error {
public:
    explicit BadState(const QString& message)
        : std::runtime_error(("Bad state: " + message).toStdString()) {}
};

class SpeechWorker {
public:
    SpeechWorker(SpeechJob job, SpeechRequestPort port, SpeechReplyPort reply)
        : job_(std::move(job)), reply_(std::move(reply)), port_(std::move(port)) {}

    void start() {
        SherpaLibrary::get();
        const QString vadPath = job_.modelsDir + u"/silero_vad.onnx"_qs;
        const QString modelFolder =
            job_.modelsDir + u'/' + QLatin1String(SpeechRecognizer::kModelFolder);
        for (const QString& required : {vadPath, modelFolder + u"/encoder.int8.onnx"_qs}) {
            if (!QFileInfo::exists(required)) {
                throw BadState(u"Speech model missing: "_qs + required);
            }
        }
        detector_ = std::make_unique<VoiceActivityDetector>(
            vadPath,
            VoiceActivityDetector::Settings{.minSilenceSeconds = 0.7f, .bufferSeconds = 60.0f});
        recognizer_ = buildRecognizer(modelFolder);
        const QString denoiserPath = job_.modelsDir + u"/gtcrn_simple.onnx"_qs;
        if (job_.denoise && QFileInfo::exists(denoiserPath)) {
            denoiser_ = std::make_unique<SpeechDenoiser>(denoiserPath);
        }
        if (job_.voiceprint) {
            embedder_ = SpeakerEmbedder::load(job_.modelsDir);
        }
        reply_(speech_reply::Ready{port_});
    }

    // Handles requests until Stop, or until the port is closed under it
    // (the application is ending).
    void serve() {
        while (std::optional<SpeechRequest> request = port_->take()) {
            if (std::holds_alternative<speech_request::Stop>(*request)) {
                break;
            }
            std::visit([this](auto& message) { handle(message); }, *request);
        }
        port_->close();
        release();
        reply_(speech_reply::Bye{});
    }

    void release() {
        detector_.reset();
        recognizer_.reset();
        denoiser_.reset();
        if (embedder_) {
            embedder_->free();
            embedder_.reset();
        }
    }

private:
    std::unique_ptr<SpeechRecognizer> buildRecognizer(const QString& modelFolder) {
        const QString folder = privateSpeechFolder();
        if (!job_.hotwordsFile.isEmpty()) {
            try {
                return std::make_unique<SpeechRecognizer>(modelFolder, job_.hotwordsFile, folder);
            } catch (const std::exception&) {
                // Without hotwords the recogniser still works: greedy search.
            }
        }
        return std::make_unique<SpeechRecognizer>(modelFolder, QString(), folder);
    }

    void handle(speech_request::AudioChunk& chunk) {
        std::vector<float> samples = pcmToSamples(chunk.pcm);
        if (denoiser_) {
            samples = denoiser_->run(samples);
        }
        feed(samples);
        sendSegments();
        reply_(speech_reply::Fed{});
    }

    void handle(speech_request::Flush&) {
        if (denoiser_) {
            feed(denoiser_->flush());
        }
        detector_->flush();
        sendSegments();
        detector_->reset();
        timeBase_ = samplesFed_;
        reply_(speech_reply::Flushed{});
    }

    void handle(speech_request::Decode& request) {
        reply_(speech_reply::Decoded{request.number, recognizer_->decode(request.samples)});
    }

    void handle(speech_request::Stop&) {}

    void feed(const std::vector<float>& samples) {
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        const size_t whole = pending_.size() - pending_.size() % VoiceActivityDetector::kWindow;
        for (size_t offset = 0; offset < whole; offset += VoiceActivityDetector::kWindow) {
            detector_->acceptWindow(pending_.data() + offset);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
        samplesFed_ += static_cast<qint64>(whole);
    }

    void sendSegments() {
        while (std::optional<VoiceActivityDetector::Segment> segment = detector_->front()) {
            const double start = static_cast<double>(segment->start + timeBase_) / kSampleRate;
            const double end = start + static_cast<double>(segment->samples.size()) / kSampleRate;
            if (job_.cloud) {
                const qint64 number = nextSegment_++;
                const std::optional<double> similarity = similarityOf(segment->samples);
                reply_(speech_reply::CloudSegment{number, std::move(segment->samples), start, end,
                                                  similarity});
            } else {
                const QString text = recognizer_->decode(segment->samples);
                if (!text.isEmpty()) {
                    reply_(
                        speech_reply::Utterance{text, start, end, similarityOf(segment->samples)});
                }
            }
            detector_->popFront();
        }
    }

    std::optional<double> similarityOf(const std::vector<float>& samples) const {
        if (!job_.voiceprint || !embedder_) {
            return std::nullopt;
        }
        return embedder_->similarity(samples, *job_.voiceprint);
    }

    SpeechJob job_;
    SpeechReplyPort reply_;
    SpeechRequestPort port_;
    std::unique_ptr<VoiceActivityDetector> detector_;
    std::unique_ptr<SpeechRecognizer> recognizer_;
    std::unique_ptr<SpeechDenoiser> denoiser_;
    std::unique_ptr<SpeakerEmbedder> embedder_;
    std::vector<float> pending_;
    qint64 samplesFed_ = 0;
    qint64 timeBase_ = 0;
    qint64 nextSegment_ = 0;
};

}  // namespace

void runSpeechWorker(SpeechJob job, SpeechRequestPort port, SpeechReplyPort reply) {
    SpeechWorker worker(std::move(job), std::move(port), reply);
    try {
        worker.start();
        worker.serve();
    } catch (const std::exception& error) {
        worker.release();
        reply(speech_reply::Failed{QString::fromUtf8(error.what())});
    }
}

void startSpeechWorker(SpeechJob job, SpeechReplyPort reply) {
    auto port = std::make_shared<MessageQueue<SpeechRequest>>();
    WorkerThreads::start(
        [job = std::move(job), port, reply = std::move(reply)]() mutable {
            runSpeechWorker(std::move(job), port, std::move(reply));
        },
        [port] { port->close(); });
}

}  // namespace tandiq
