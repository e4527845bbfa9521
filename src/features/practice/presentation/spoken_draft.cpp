/*
 * Runs one microphone transcription and routes its events: a sentence reaches the owner only while
 * the gate is open and no opening flush is pending. listen subscribes under a new serial number
 * and onSpeech sorts what arrives. flush pairs a request on flushes_ with a completion that the
 * recogniser's answer, a failure or a cancel completes. Cancelling resets ready_, so the
 * recogniser has to report ready again in the next transcription.
 */
#include "features/practice/presentation/spoken_draft.h"

#include <utility>

#include "core/async/detach.h"

namespace tandiq {

namespace {

// Completes `woken` when `done` completes.
QCoro::Task<> wakeWhenDone(SharedCompletion done, SharedCompletion woken) {
    co_await done.wait();
    woken.complete();
}

// Completes `woken` after `duration` (also when the sleeper gives up).
QCoro::Task<> wakeAfter(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds duration,
                        SharedCompletion woken) {
    try {
        co_await sleeper->sleep(duration);
    } catch (...) {
    }
    // Both helpers complete the same woken, whichever comes first, so a second complete() on it
    // has to be harmless.
    woken.complete();
}

}  // namespace

std::shared_ptr<SpokenDraft> SpokenDraft::create(std::shared_ptr<MicCaptureService> microphone,
                                                 std::shared_ptr<SpeechToTextService> speechToText,
                                                 std::shared_ptr<Sleeper> sleeper,
                                                 Reactions reactions) {
    return std::shared_ptr<SpokenDraft>(new SpokenDraft(
        std::move(microphone), std::move(speechToText), std::move(sleeper), std::move(reactions)));
}

SpokenDraft::SpokenDraft(std::shared_ptr<MicCaptureService> microphone,
                         std::shared_ptr<SpeechToTextService> speechToText,
                         std::shared_ptr<Sleeper> sleeper, Reactions reactions)
    : microphone_(std::move(microphone)),
      speechToText_(std::move(speechToText)),
      sleeper_(std::move(sleeper)),
      reactions_(std::move(reactions)) {}

QString SpokenDraft::withSentence(const QString& draft, const QString& sentence) {
    // A blank draft gives the sentence alone, without a leading space.
    const QString before = draft.trimmed();
    return before.isEmpty() ? sentence : before + QLatin1Char(' ') + sentence;
}

QString SpokenDraft::withLastWords(const QString& typed, const QString& shown,
                                   const QString& heard) {
    if (heard.startsWith(shown)) {
        const QString tail = heard.mid(shown.size()).trimmed();
        if (!tail.isEmpty()) {
            return typed.trimmed() + QLatin1Char(' ') + tail;
        }
    }
    return typed;
}

void SpokenDraft::listen() {
    if (transcript_) {
        return;
    }
    const quint64 serial = ++transcriptSerial_;
    // The draft owns the subscription, so callbacks holding it strongly would form a cycle.
    // current gives null once the draft is gone or the serial has moved on.
    const std::weak_ptr<SpokenDraft> weak = weak_from_this();
    const auto current = [weak, serial]() -> std::shared_ptr<SpokenDraft> {
        const auto self = weak.lock();
        return self && self->transcriptSerial_ == serial ? self : nullptr;
    };
    Stream<SttEvent> events = speechToText_->transcribe(microphone_->capture(), flushes_.stream(),
                                                        SttSource::mic, std::nullopt);
    transcript_ = events.listen(
        [current](const SttEvent& event) {
            if (const auto self = current()) {
                self->onSpeech(event);
            }
        },
        [current](std::exception_ptr) {
            if (const auto self = current()) {
                self->fail(Fault::microphone);
            }
        });
}

bool SpokenDraft::open() {
    listen();
    open_ = true;
    // Not ready yet: the gate stays open, and readyWhileOpen tells the owner later.
    if (!ready_) {
        return false;
    }
    // Set before the flush is requested, so that no earlier sentence slips into the draft in
    // between.
    discarding_ = true;
    detach(flush());
    return true;
}

void SpokenDraft::close() {
    open_ = false;
}

void SpokenDraft::onSpeech(const SttEvent& event) {
    if (std::holds_alternative<SttReady>(event)) {
        ready_ = true;
        if (open_) {
            reactions_.readyWhileOpen();
        }
    } else if (const auto* heard = std::get_if<SttUtterance>(&event)) {
        const QString text = heard->text.trimmed();
        if (open_ && !discarding_ && !text.isEmpty()) {
            reactions_.heard(text);
        }
    } else if (std::holds_alternative<SttFlushed>(event)) {
        discarding_ = false;
        completeFlush();
    } else {
        // Any other event counts as a failed recognition.
        fail(Fault::recognition);
    }
}

void SpokenDraft::fail(Fault fault) {
    open_ = false;
    completeFlush();
    // The task runs at once up to its first wait, so the state is already reset when the owner
    // hears of the failure.
    detach(cancel());
    reactions_.failed(fault);
}

void SpokenDraft::completeFlush() {
    if (flushDone_) {
        SharedCompletion done = *flushDone_;
        // Cleared before completing, so that a flush started by a resumed waiter gets a completion
        // of its own.
        flushDone_.reset();
        done.complete();
    }
}

QCoro::Task<bool> SpokenDraft::flush() {
    const auto self = shared_from_this();
    if (!transcript_) {
        co_return true;
    }
    if (!flushDone_) {
        flushDone_ = SharedCompletion();
    }
    const SharedCompletion done = *flushDone_;
    flushes_.add(std::monostate{});
    const SharedCompletion woken;
    detach(wakeWhenDone(done, woken));
    detach(wakeAfter(sleeper_, kFlushWait, woken));
    co_await woken.wait();
    // Timed out: speech counts again even without the recogniser's answer, while flushDone_ stays
    // for a late one.
    if (!done.isCompleted()) {
        discarding_ = false;
        co_return false;
    }
    co_return true;
}

QCoro::Task<> SpokenDraft::cancel() {
    const auto self = shared_from_this();
    std::optional<Subscription> running = std::move(transcript_);
    // A moved-from optional still holds a value; only the reset lets listen() start anew.
    transcript_.reset();
    // Raised before the wait below, so events that arrive during the cancellation are dropped.
    ++transcriptSerial_;
    ready_ = false;
    discarding_ = false;
    // Releases a waiting flush now instead of after kFlushWait.
    completeFlush();
    if (running) {
        co_await running->cancel();
    }
}

void SpokenDraft::end() {
    flushes_.close();
}

}  // namespace tandiq
