/*
 * Runs one voice enrolment: loads the models, announces itself, gathers audio chunks until told to
 * finish, then replies with a voiceprint or the reason for refusing. Requests come through a queue
 * that the ready reply hands to the other side, and answers go back through the reply callback.
 * Start, serve and release run in that order, with the samples, levels and counters building up
 * from chunk to chunk. The closing reply is a failure with its message after an exception,
 * otherwise a goodbye, also after a cancel.
 */
#include "core/services/speaker_id/enroll_worker.h"

#include <QFileInfo>
#include <cmath>

#include "core/services/speaker_id/enroll_event.h"
#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/model_probe.h"
#include "core/services/speech_engine/pcm.h"
#include "core/services/speech_engine/sherpa_library.h"
#include "core/services/speech_engine/voice_activity_detector.h"
#include "core/services/speech_engine/worker_threads.h"

namespace tandiq {

namespace {

// Serves a single recording: the counters and levels are not reset, so another enrolment needs a
// new object.
class EnrollWorker {
public:
    EnrollWorker(QString modelsDir, EnrollRequestPort port, EnrollReplyPort reply)
        : modelsDir_(std::move(modelsDir)), reply_(std::move(reply)), port_(std::move(port)) {}

    void start() {
        // Without the speaker model there is nothing to probe; loadEnrollModels then throws with
        // the path in its message when it gets no embedder.
        if (QFileInfo::exists(SpeakerEmbedder::speakerModelPath(modelsDir_))) {
            probeModelsInHelper({u"enroll"_qs, modelsDir_},
                                {modelsDir_ + u"/silero_vad.onnx"_qs,
                                 SpeakerEmbedder::speakerModelPath(modelsDir_)},
                                modelsDir_);
        }
        EnrollModels models = loadEnrollModels(modelsDir_);
        embedder_ = std::move(models.embedder);
        detector_ = std::move(models.detector);
        // Sent only after both models have loaded, because whoever receives the port may start
        // sending audio at once.
        reply_(enroll_reply::Ready{port_});
    }

    void serve() {
        // The loop also ends when take() gives none; like a cancel, that leaves without a verdict.
        while (std::optional<EnrollRequest> request = port_->take()) {
            if (auto* chunk = std::get_if<enroll_request::AudioChunk>(&*request)) {
                take(pcmToSamples(chunk->pcm));
            } else if (std::holds_alternative<enroll_request::Finish>(*request)) {
                finish();
                return;
            } else {
                return;  // cancelled
            }
        }
    }

    // Frees everything; the buffers of speech go with it.
    void release() {
        port_->close();
        segments_.clear();
        detector_.reset();
        // start may have thrown before an embedder was stored, and release runs on that path too.
        if (embedder_) {
            embedder_->free();
            embedder_.reset();
        }
    }

private:
    void take(const std::vector<float> samples) {
        for (float sample : samples) {
            // Counts samples in either direction, since the absolute value is compared. The count
            // is taken over all incoming samples, the same total that finish divides by.
            clipped_ += std::fabs(sample) > 0.99f ? 1 : 0;
        }
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        // Only whole windows are processed and the rest waits for the next chunk. If a window were
        // 512 samples, 1300 pending ones would give 1024 now and leave 276.
        const size_t whole = pending_.size() - pending_.size() % VoiceActivityDetector::kWindow;
        for (size_t offset = 0; offset < whole; offset += VoiceActivityDetector::kWindow) {
            const float* window = pending_.data() + offset;
            detector_->acceptWindow(window);
            double squares = 0;
            for (int i = 0; i < VoiceActivityDetector::kWindow; ++i) {
                squares += static_cast<double>(window[i]) * window[i];
            }
            // The root mean square of the window, on the same scale as the samples: a steady 0.5
            // gives 0.5.
            levels_.push_back(std::sqrt(squares / VoiceActivityDetector::kWindow));
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
        // Drained before the progress reply, so its speech time includes segments completed by
        // this chunk.
        takeSegments();
        received_ += static_cast<qint64>(samples.size());
        // Sample counts become seconds at 16000 samples each: 48000 received samples are reported
        // as 3 seconds.
        reply_(enroll_reply::Progress{static_cast<double>(speech_) / 16000,
                                      static_cast<double>(received_) / 16000});
    }

    void takeSegments() {
        while (std::optional<VoiceActivityDetector::Segment> segment = detector_->front()) {
            speech_ += static_cast<qint64>(segment->samples.size());
            segments_.push_back(std::move(segment->samples));
            // Popped only after its samples have been moved out; without this the loop would meet
            // the same segment again.
            detector_->popFront();
        }
    }

    void finish() {
        // Flushing comes before the last drain so that speech still held by the detector is
        // counted. A remainder in pending_ shorter than a window is not fed in.
        detector_->flush();
        takeSegments();
        // Without this check, finishing before any audio arrived would divide zero by zero.
        const double clipRatio =
            received_ == 0 ? 0.0 : static_cast<double>(clipped_) / static_cast<double>(received_);
        // These checks need only the gathered numbers, so a poor recording is refused before the
        // embedder runs. The problem travels as its position, which enrollProblemAt can turn back.
        const std::optional<EnrollProblem> problem =
            assessRecording(levels_, clipRatio, static_cast<double>(speech_) / 16000);
        if (problem) {
            reply_(enroll_reply::Rejected{static_cast<qint64>(*problem)});
            return;
        }
        std::vector<float> speech;
        // speech_ is the sum of the segment lengths, so this reserves exactly what the joined
        // speech needs.
        speech.reserve(static_cast<size_t>(speech_));
        for (const std::vector<float>& segment : segments_) {
            speech.insert(speech.end(), segment.begin(), segment.end());
        }
        auto [consistency, voiceprint] = embedder_->voiceprintOf(speech);
        // Exactly 0.6 is accepted. This is the only place that yields inconsistent, which
        // assessRecording does not return.
        if (consistency >= 0.6) {
            reply_(enroll_reply::Done{std::move(voiceprint)});
        } else {
            reply_(enroll_reply::Rejected{static_cast<qint64>(EnrollProblem::inconsistent)});
        }
        std::fill(speech.begin(), speech.end(), 0.0f);
    }

    QString modelsDir_;
    EnrollReplyPort reply_;
    EnrollRequestPort port_;
    std::unique_ptr<SpeakerEmbedder> embedder_;
    std::unique_ptr<VoiceActivityDetector> detector_;
    std::vector<std::vector<float>> segments_;
    // One level per whole window, in order of arrival; assessRecording gets a copy to sort.
    std::vector<double> levels_;
    // Between chunks this holds only the tail that is shorter than one window.
    std::vector<float> pending_;
    // These three count samples, not seconds: speech found by the detector, everything received,
    // and those beyond the clipping level.
    qint64 speech_ = 0;
    qint64 received_ = 0;
    qint64 clipped_ = 0;
};

}  // namespace

EnrollModels loadEnrollModels(const QString& modelsDir) {
    SherpaLibrary::get();
    EnrollModels models;
    models.embedder = SpeakerEmbedder::load(modelsDir);
    if (!models.embedder) {
        throw std::runtime_error(
            ("Bad state: Speaker model missing: " + SpeakerEmbedder::speakerModelPath(modelsDir))
                .toStdString());
    }
    models.detector = std::make_unique<VoiceActivityDetector>(
        modelsDir + u"/silero_vad.onnx"_qs,
        VoiceActivityDetector::Settings{.minSilenceSeconds = 0.5f, .bufferSeconds = 90.0f});
    return models;
}

void runEnrollWorker(QString modelsDir, EnrollRequestPort port, EnrollReplyPort reply) {
    // The worker gets a copy of reply, since this function still sends the closing message itself.
    EnrollWorker worker(std::move(modelsDir), std::move(port), reply);
    try {
        worker.start();
        worker.serve();
        worker.release();
    } catch (const std::exception& error) {
        // Released before replying, as on the normal path, so the closing message goes out after
        // the models are freed.
        worker.release();
        reply(enroll_reply::Failed{QString::fromUtf8(error.what())});
        return;
    }
    reply(enroll_reply::Bye{});
}

void startEnrollWorker(QString modelsDir, EnrollReplyPort reply) {
    auto port = std::make_shared<MessageQueue<EnrollRequest>>();
    // The queue is shared because the second callback closes the same one the worker reads. The
    // body moves its captured path and reply onward, so it is meant to run once.
    WorkerThreads::start(
        [modelsDir = std::move(modelsDir), port, reply = std::move(reply)]() mutable {
            runEnrollWorker(std::move(modelsDir), port, std::move(reply));
        },
        [port] { port->close(); });
}

}  // namespace tandiq
