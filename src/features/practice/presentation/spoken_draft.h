#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "core/async/clock.h"
#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/speech_to_text/speech_to_text_service.h"

namespace tandiq {

// The part of an answer that is spoken: one transcription of the microphone
// runs, between questions too, and a gate decides whether what it recognises
// is taken into the draft. Opening the gate flushes and drops what was heard
// before (the question read aloud, room noise); before an answer is sent a
// flush brings in the last sentence spoken.
class SpokenDraft : public std::enable_shared_from_this<SpokenDraft> {
public:
    enum class Fault { microphone, recognition };

    // What the draft tells its owner; each is called on the thread of the streams.
    struct Reactions {
        // The recogniser got ready while the gate was open.
        std::function<void()> readyWhileOpen;
        // A sentence heard through the open gate: trimmed, never empty.
        std::function<void(const QString& sentence)> heard;
        // The microphone or the recognition failed: the gate is closed and the
        // transcription is being cancelled.
        std::function<void(Fault fault)> failed;
    };

    static constexpr std::chrono::seconds kFlushWait{4};

    static std::shared_ptr<SpokenDraft> create(std::shared_ptr<MicCaptureService> microphone,
                                               std::shared_ptr<SpeechToTextService> speechToText,
                                               std::shared_ptr<Sleeper> sleeper,
                                               Reactions reactions);

    // `draft` with `sentence` added after a space.
    static QString withSentence(const QString& draft, const QString& sentence);
    // The answer to send for the field's `typed` text when the draft was
    // `shown` as Done was pressed and is `heard` after the last flush: what
    // was heard meanwhile is added to what was typed.
    static QString withLastWords(const QString& typed, const QString& shown, const QString& heard);

    // Starts the transcription unless it runs.
    void listen();
    // Opens the gate (starting the transcription); true when the recogniser
    // is ready, and then what it heard before is flushed and dropped.
    bool open();
    void close();
    // Whether speech counts now: the gate is open and the recogniser ready.
    bool isListening() const { return open_ && ready_; }
    // Asks the recogniser for what it heard so far; true when it answered
    // within kFlushWait. A flush that timed out stays pending until the
    // recogniser answers or the transcription is cancelled; a later flush
    // waits on the same one.
    QCoro::Task<bool> flush();
    QCoro::Task<> cancel();
    // Ends the flush requests for good: the draft is not used after.
    void end();

private:
    SpokenDraft(std::shared_ptr<MicCaptureService> microphone,
                std::shared_ptr<SpeechToTextService> speechToText, std::shared_ptr<Sleeper> sleeper,
                Reactions reactions);

    void onSpeech(const SttEvent& event);
    void fail(Fault fault);
    void completeFlush();

    std::shared_ptr<MicCaptureService> microphone_;
    std::shared_ptr<SpeechToTextService> speechToText_;
    std::shared_ptr<Sleeper> sleeper_;
    Reactions reactions_;
    std::optional<Subscription> transcript_;
    // Raised with every transcription, so events of a cancelled one are dropped.
    quint64 transcriptSerial_ = 0;
    bool open_ = false;
    bool ready_ = false;
    // A flush started by opening the gate is pending: what is heard is dropped.
    bool discarding_ = false;
    StreamController<std::monostate> flushes_ = StreamController<std::monostate>::broadcast();
    std::optional<SharedCompletion> flushDone_;
};

}  // namespace tandiq
