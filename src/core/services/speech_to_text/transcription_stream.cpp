/*
 * Connects the listener, the audio and the worker of one stream, all on the event loop. Listening
 * starts the coroutine that gathers terms and settings and launches the worker; its Ready reply
 * brings the port, and only then is audio listened to and sent. Each segment or flush reply takes
 * a slot in chain_ as it arrives, and drain() lets events out only from the front, so a slow cloud
 * answer holds back what came after it. Two flags guard the callbacks: cancelled_ once the
 * listener has left, portClosed_ once the worker has ended or failed.
 */
#include "core/services/speech_to_text/transcription_stream.h"

#include <QCoreApplication>
#include "core/services/speech_engine/worker_threads.h"

#include "core/async/detach.h"
#include "core/error/exceptions.h"
#include "core/services/speech_engine/private_files.h"
#include "core/services/speech_to_text/hotwords.h"
#include "core/services/speech_to_text/whisper_prompt.h"

namespace tandiq {

TranscriptionStream::TranscriptionStream(
    std::shared_ptr<const SherpaSpeechToTextService::Dependencies> dependencies, Options options)
    : dependencies_(std::move(dependencies)), options_(std::move(options)) {}

Stream<SttEvent> TranscriptionStream::events() {
    // The controller sees this stream weakly (this stream holds the
    // controller); the handle given out holds it.
    events_.setOnListen([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->listen();
        }
    });
    return holdingProducer(events_.stream(), shared_from_this());
}

void TranscriptionStream::listen() {
    auto self = shared_from_this();
    // Unlike the listen callback, this one holds the stream strongly, which keeps it alive while
    // the controller keeps the callback.
    events_.setOnCancel([self] { return self->cancel(); });
    if (options_.flushes) {
        flushSubscription_ = options_.flushes->listen([weak = weak_from_this()](const auto&) {
            const auto stream = weak.lock();
            if (!stream || stream->cancelled_ || stream->portClosed_) {
                return;
            }
            if (!stream->workerPort_) {
                stream->events_.add(SttFlushed{});  // nothing has been fed yet
            } else {
                stream->workerPort_->post(speech_request::Flush{});
            }
        });
    }
    // start() is static and takes the pointer by value, so the coroutine's own frame keeps the
    // stream alive while it is suspended.
    detach(start(self));
}

QCoro::Task<> TranscriptionStream::start(std::shared_ptr<TranscriptionStream> self) {
    ListeningSettings settings;
    try {
        self->terms_ = co_await self->dependencies_->terms();
        // The inner handler keeps the terms when only the settings fail. When the terms fail, the
        // settings are never asked for and keep their defaults.
        try {
            settings = co_await self->dependencies_->settings();
        } catch (...) {
            settings = ListeningSettings{};
        }
    } catch (...) {
        self->terms_.clear();
    }
    SpeechJob job;
    job.modelsDir = self->dependencies_->modelsDir;
    // A file is never sent to the cloud and system audio is never denoised, whatever the settings
    // say.
    job.cloud = settings.cloud && self->options_.source != SttSource::file;
    job.denoise = settings.denoise && self->options_.source != SttSource::system;
    self->corrector_ = std::make_unique<GlossaryCorrector>(self->terms_);
    if (self->options_.voice) {
        job.voiceprint = self->options_.voice->embedding;
    }
    // Without a gate the job still counts as cloud: its segments come back undecoded, and
    // cloudOrLocal() returns them to the worker for decoding.
    if (job.cloud && self->dependencies_->cloudGate) {
        self->gate_ = self->dependencies_->cloudGate();
    }
    try {
        // For a room the file name stays empty, which makes the recogniser use greedy search.
        if (self->options_.source != SttSource::room) {
            const QString folder = self->dependencies_->hotwordsFolder.isEmpty()
                                       ? privateSpeechFolder()
                                       : self->dependencies_->hotwordsFolder;
            job.hotwordsFile = writeHotwords(self->terms_, folder);
        }
        self->dependencies_->startWorker(std::move(job), self->replyPort());
    } catch (const std::exception& error) {
        self->fail(QString::fromUtf8(error.what()));
    }
}

// The worker's copy holds the stream only weakly. Once the stream is gone its replies are dropped,
// except Ready, which brings the one port through which the worker can be told to stop.
SpeechReplyPort TranscriptionStream::replyPort() {
    // Replies come on the worker's thread and are handled on this one.
    return [weak = weak_from_this()](SpeechReply reply) {
        WorkerThreads::postToApplication([weak, reply = std::move(reply)]() mutable {
            if (const auto stream = weak.lock()) {
                stream->onReply(std::move(reply));
            } else if (auto* ready = std::get_if<speech_reply::Ready>(&reply)) {
                ready->port->post(speech_request::Stop{});  // nobody listens any more
            }
        });
    };
}

QCoro::Task<> TranscriptionStream::cancel() {
    cancelled_ = true;
    // These copies live in the coroutine's frame, so nothing after the first co_await touches the
    // stream's members.
    Subscription flushes = flushSubscription_;
    Subscription audio = audioSubscription_;
    if (workerPort_) {
        workerPort_->post(speech_request::Stop{});
    }
    co_await flushes.cancel();
    co_await audio.cancel();
}

void TranscriptionStream::onReply(SpeechReply reply) {
    if (portClosed_) {
        return;
    }
    if (auto* ready = std::get_if<speech_reply::Ready>(&reply)) {
        onReady(ready->port);
    } else if (std::holds_alternative<speech_reply::Fed>(reply)) {
        onFed();
    } else if (auto* segment = std::get_if<speech_reply::CloudSegment>(&reply)) {
        // later() runs as the reply arrives, before any waiting for the cloud, and so fixes the
        // segment's place in the order.
        detach(cloudOrLocal(shared_from_this(), std::move(*segment), later()));
    } else if (auto* decoded = std::get_if<speech_reply::Decoded>(&reply)) {
        const auto pending = pendingDecodes_.find(decoded->number);
        if (pending != pendingDecodes_.end()) {
            // Taken out of the map before it is called, so that one decode cannot be completed
            // twice.
            auto complete = std::move(pending->second);
            pendingDecodes_.erase(pending);
            complete(decoded->text);
        }
    } else if (auto* spoken = std::get_if<speech_reply::Utterance>(&reply)) {
        fill(later(), utterance(spoken->text, spoken->start, spoken->end, spoken->similarity));
    } else if (std::holds_alternative<speech_reply::Flushed>(reply)) {
        // Flushed queues like a segment: if segment 4 still waits for its text, this slot is ready
        // but stays behind it, and both leave once 4 is filled.
        fill(later(), SttFlushed{});
    } else if (std::holds_alternative<speech_reply::Bye>(reply)) {
        closePort();
    } else if (auto* failed = std::get_if<speech_reply::Failed>(&reply)) {
        fail(failed->text);
    }
}

void TranscriptionStream::onReady(SpeechRequestPort port) {
    // A cancel that came before Ready had no port to send Stop to, so it is sent here.
    if (cancelled_) {
        port->post(speech_request::Stop{});
        return;
    }
    workerPort_ = std::move(port);
    events_.add(SttReady{});
    // Listening starts only after workerPort_ is set, because sendChunk() uses it unchecked. No
    // handler is given for the end of the audio, so the event stream stays open then.
    audioSubscription_ = options_.audio.listen(
        [weak = weak_from_this()](const PcmChunk& chunk) {
            if (const auto stream = weak.lock()) {
                stream->sendChunk(chunk);
            }
        },
        [weak = weak_from_this()](std::exception_ptr error) {
            const auto stream = weak.lock();
            if (stream && !stream->cancelled_ && !stream->portClosed_) {
                stream->events_.addError(error);
            }
        });
}

void TranscriptionStream::sendChunk(const PcmChunk& chunk) {
    if (cancelled_ || portClosed_) {
        return;
    }
    workerPort_->post(speech_request::AudioChunk{chunk});
    ++inFlight_;
    // Holds the audio back while the worker lags. Were the limit 4, the fourth unanswered chunk
    // would pause the source, and the next Fed, bringing the count to 3, would resume it in
    // onFed().
    if (inFlight_ >= SherpaSpeechToTextService::kMaxChunksInFlight && !audioPaused_) {
        audioPaused_ = true;
        audioSubscription_.pause();
    }
}

void TranscriptionStream::onFed() {
    --inFlight_;
    if (audioPaused_ && inFlight_ < SherpaSpeechToTextService::kMaxChunksInFlight) {
        audioPaused_ = false;
        audioSubscription_.resume();
    }
}

std::shared_ptr<TranscriptionStream::Slot> TranscriptionStream::later() {
    chain_.push_back(std::make_shared<Slot>());
    return chain_.back();
}

// An event of none still frees the place in the queue, so a segment without text does not block
// those behind it.
void TranscriptionStream::fill(const std::shared_ptr<Slot>& slot, std::optional<SttEvent> event) {
    slot->ready = true;
    slot->event = std::move(event);
    drain();
}

void TranscriptionStream::drain() {
    while (!chain_.empty() && chain_.front()->ready) {
        std::optional<SttEvent> event = std::move(chain_.front()->event);
        // Removed before the event goes out, so that a drain() entered again from a listener could
        // not send it twice.
        chain_.pop_front();
        if (event && !cancelled_ && !events_.isClosed()) {
            events_.add(std::move(*event));
        }
    }
}

std::optional<SttEvent> TranscriptionStream::utterance(const QString& text, double start,
                                                       double end,
                                                       std::optional<double> similarity) const {
    return SttUtterance{corrector_ ? corrector_->correct(text) : text, start, end,
                        speakerLabel(options_.source, options_.voice, similarity)};
}

// Three outcomes: a text from the gate is used, even an empty one, which emits nothing; no text
// means a decode by the worker; with the worker gone or the stream cancelled the slot is filled
// with nothing.
QCoro::Task<> TranscriptionStream::cloudOrLocal(std::shared_ptr<TranscriptionStream> self,
                                                speech_reply::CloudSegment segment,
                                                std::shared_ptr<Slot> slot) {
    std::optional<QString> text;
    if (self->gate_) {
        text = co_await self->gate_->transcribe(segment.samples, whisperPrompt(self->terms_));
    }
    const auto finish = [self, slot, start = segment.start, end = segment.end,
                         similarity = segment.similarity](const QString& result) {
        const QString trimmed = result.trimmed();
        self->fill(slot, self->cancelled_ || trimmed.isEmpty()
                             ? std::nullopt
                             : self->utterance(trimmed, start, end, similarity));
    };
    if (text) {
        finish(*text);
    } else if (self->workerPort_ && !self->cancelled_ && !self->portClosed_) {
        // Registered before the request is posted, so the answer finds it. The callback holds the
        // stream until that answer comes or the port closes.
        self->pendingDecodes_[segment.number] = finish;
        self->workerPort_->post(speech_request::Decode{segment.number, std::move(segment.samples)});
    } else {
        finish(QString());
    }
}

void TranscriptionStream::fail(const QString& message) {
    // The error must go out before closePort(), after which nothing more is emitted.
    if (!cancelled_ && !events_.isClosed()) {
        events_.addError(SpeechToTextException(message));
    }
    closePort();
}

void TranscriptionStream::closePort() {
    portClosed_ = true;
    // Nothing is emitted after the port closes (after an error in
    // particular): the queue is dropped before the waiting decodes end
    // empty, so that ending them cannot let what waited behind them out.
    chain_.clear();
    // The callbacks run from a local map, so pendingDecodes_ is already empty and consistent while
    // they do.
    auto pending = std::move(pendingDecodes_);
    pendingDecodes_.clear();
    for (auto& [number, complete] : pending) {
        complete(QString());
    }
}

}  // namespace tandiq
