/*
 * Runs the worker side of one transcription stream as a loop over its request queue. Audio goes
 * from PCM bytes to float samples, through the denoiser if there is one, then in whole windows to
 * the detector; each speech segment that comes out is either sent off for the cloud or decoded
 * here. The models must be loaded before the loop starts, and they are released before the last
 * reply, Bye or Failed. The sample counters turn the detector's positions into times on the whole
 * stream.
 */
#include "core/services/speech_to_text/speech_worker.h"

#include <exception>

#include "core/services/speech_engine/pcm.h"
#include "core/services/speech_engine/worker_threads.h"
#include "core/services/speech_to_text/speech_model_probe.h"
#include "core/services/speech_to_text/speech_models.h"

namespace tandiq {

namespace {

constexpr double kSampleRate = 16000.0;

class SpeechWorker {
public:
    SpeechWorker(SpeechJob job, SpeechRequestPort port, SpeechReplyPort reply)
        : job_(std::move(job)), reply_(std::move(reply)), port_(std::move(port)) {}

    // Ready is sent only once the models are loaded, so no request can come before them; a failure
    // on the way leaves as an exception and becomes Failed in runSpeechWorker.
    void start() {
        // Models the checks cannot fully judge are first loaded by a separate
        // process, so that a library that ends its process ends only that one.
        probeSpeechModels(job_);
        models_ = loadSpeechModels(job_);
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
        // Bye comes last, so whoever receives it knows that the native objects are already gone.
        port_->close();
        release();
        reply_(speech_reply::Bye{});
    }

    void release() { models_.release(); }

private:
    // Fed follows the chunk's segments and answers exactly one AudioChunk, which lets the sender
    // count the chunks still waiting.
    void handle(speech_request::AudioChunk& chunk) {
        std::vector<float> samples = pcmToSamples(chunk.pcm);
        if (models_.denoiser) {
            samples = models_.denoiser->run(samples);
        }
        feed(samples);
        sendSegments();
        reply_(speech_reply::Fed{});
    }

    // The order matters: the denoiser's held-back tail must reach the detector before the detector
    // is flushed, and the segments must be taken out before it is reset.
    void handle(speech_request::Flush&) {
        if (models_.denoiser) {
            feed(models_.denoiser->flush());
        }
        models_.detector->flush();
        sendSegments();
        models_.detector->reset();
        // Segment positions count from the last reset, so the samples fed until now become the
        // offset for those that follow.
        timeBase_ = samplesFed_;
        reply_(speech_reply::Flushed{});
    }

    void handle(speech_request::Decode& request) {
        reply_(speech_reply::Decoded{request.number, models_.recognizer->decode(request.samples)});
    }

    // Never reached from serve(), which leaves its loop on Stop, but std::visit needs a handler
    // for each alternative.
    void handle(speech_request::Stop&) {}

    void feed(const std::vector<float>& samples) {
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        // Only whole windows are passed on and the rest waits for the next call: were kWindow 512,
        // 1300 pending samples would give two windows and leave 276.
        const size_t whole = pending_.size() - pending_.size() % VoiceActivityDetector::kWindow;
        for (size_t offset = 0; offset < whole; offset += VoiceActivityDetector::kWindow) {
            models_.detector->acceptWindow(pending_.data() + offset);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
        samplesFed_ += static_cast<qint64>(whole);
    }

    void sendSegments() {
        while (std::optional<VoiceActivityDetector::Segment> segment = models_.detector->front()) {
            // With timeBase_ at 64000, a segment starting at 8000 with 24000 samples runs from 4.5
            // to 6.0 seconds.
            const double start = static_cast<double>(segment->start + timeBase_) / kSampleRate;
            const double end = start + static_cast<double>(segment->samples.size()) / kSampleRate;
            if (job_.cloud) {
                const qint64 number = nextSegment_++;
                // Must be worked out before the reply is built, since that moves the samples away.
                const std::optional<double> similarity = similarityOf(segment->samples);
                reply_(speech_reply::CloudSegment{number, std::move(segment->samples), start, end,
                                                  similarity});
            } else {
                const QString text = models_.recognizer->decode(segment->samples);
                if (!text.isEmpty()) {
                    reply_(
                        speech_reply::Utterance{text, start, end, similarityOf(segment->samples)});
                }
            }
            models_.detector->popFront();
        }
    }

    std::optional<double> similarityOf(const std::vector<float>& samples) const {
        if (!job_.voiceprint || !models_.embedder) {
            return std::nullopt;
        }
        return models_.embedder->similarity(samples, *job_.voiceprint);
    }

    SpeechJob job_;
    SpeechReplyPort reply_;
    SpeechRequestPort port_;
    SpeechModels models_;
    std::vector<float> pending_;
    qint64 samplesFed_ = 0;
    qint64 timeBase_ = 0;
    qint64 nextSegment_ = 0;
};

}  // namespace

void runSpeechWorker(SpeechJob job, SpeechRequestPort port, SpeechReplyPort reply) {
    // The worker gets a copy of `reply`, so the original can still send Failed from the handler
    // below.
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
    // The queue is made here so that both callbacks share it: closing it from the second one ends
    // the take() loop in serve().
    auto port = std::make_shared<MessageQueue<SpeechRequest>>();
    WorkerThreads::start(
        [job = std::move(job), port, reply = std::move(reply)]() mutable {
            runSpeechWorker(std::move(job), port, std::move(reply));
        },
        [port] { port->close(); });
}

}  // namespace tandiq
