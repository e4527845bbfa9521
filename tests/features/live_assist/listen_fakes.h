/*
 * Replaces the devices, speech model, window and timer that live assist depends on, so that a test
 * decides what happens and when. Audio and recognition fakes hand out streams whose controllers
 * the test keeps, and sends chunks or utterances through them. The recording service does real
 * file work, but gates can hold its start and its stop. The remaining fakes answer at once and
 * keep counts or lists of what was asked. Gates and failures have to be set before the call they
 * are meant to affect.
 */
#pragma once

#include <QDir>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/shared_completion.h"
#include "core/services/answer_window/answer_window_service.h"
#include "core/services/audio/file_mic_recording_service.h"
#include "core/services/audio/loopcatch_service.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/speech_to_text_service.h"

namespace tandiq::test {

// The sound card's output: a stream the test can see being listened to and
// cancelled.
class FakeLoopcatch : public LoopcatchService {
public:
    // Asking for a capture only adds a controller to the list; the counters move when its stream
    // is listened to or cancelled. The handlers hold a plain pointer to this fake, so it must
    // outlive the streams it gave out.
    Stream<PcmChunk> capture() override {
        StreamController<PcmChunk> audio;
        audio.setOnListen([this] { ++listened; });
        audio.setOnCancel([this] { ++cancelled; });
        captures.push_back(audio);
        return audio.stream();
    }
    std::vector<StreamController<PcmChunk>> captures;
    int listened = 0;
    int cancelled = 0;
};

// Speech recognition cannot run a real model in these tests: the test speaks
// for it. Each transcription listens to its audio while it runs.
class ScriptedTranscription : public SpeechToTextService {
public:
    Stream<SttEvent> transcribe(Stream<PcmChunk> audio, std::optional<Stream<std::monostate>>,
                                SttSource source, std::optional<VoiceMatch> voice) override {
        sources.push_back(source);
        voices.push_back(voice);
        // A new controller for each transcription means that say() speaks to the latest one.
        events = StreamController<SttEvent>();
        // The subscription exists only once somebody listens, yet the cancel handler needs it too,
        // so both handlers share one slot. Cancelling the events thereby cancels the audio, and
        // the chunks themselves are dropped.
        auto audioSubscription = std::make_shared<Subscription>();
        events.setOnListen([audio, audioSubscription] {
            *audioSubscription = audio.listen([](const PcmChunk&) {});
        });
        events.setOnCancel([audioSubscription] { return audioSubscription->cancel(); });
        return events.stream();
    }
    void say(QString text, std::optional<SpeakerLabel> speaker, double start = 0, double end = 1) {
        events.add(SttUtterance{std::move(text), start, end, speaker});
    }

    StreamController<SttEvent> events;
    std::vector<SttSource> sources;
    std::vector<std::optional<VoiceMatch>> voices;
};

class FakeMicCapture : public MicCaptureService {
public:
    Stream<PcmChunk> capture() override {
        // Replaced on each capture, so a test must add chunks after the capture it wants to feed.
        chunks = StreamController<PcmChunk>();
        return chunks.stream();
    }
    StreamController<PcmChunk> chunks;
};

// A recording whose stop can be held until the test lets it go.
class HeldRecording : public MicRecording {
public:
    HeldRecording(std::shared_ptr<MicRecording> inner, std::optional<SharedCompletion> gate)
        : inner_(std::move(inner)), gate_(std::move(gate)) {}
    QString path() const override { return inner_->path(); }
    QDateTime startedAt() const override { return inner_->startedAt(); }
    QCoro::Task<bool> stop() override {
        // The wait comes before the inner stop, so the real recording goes on until the gate
        // opens. Without a gate the stop goes straight through.
        if (gate_) {
            co_await gate_->wait();
        }
        QCoro::Task<bool> stopping = inner_->stop();
        const bool kept = co_await std::move(stopping);
        co_return kept;
    }

private:
    std::shared_ptr<MicRecording> inner_;
    std::optional<SharedCompletion> gate_;
};

// The real recording to a file, whose start and stop the test can hold or refuse.
class GatedMicRecordingService : public MicRecordingService {
public:
    GatedMicRecordingService(std::shared_ptr<MicCaptureService> mic, QString folder,
                             std::shared_ptr<Clock> clock)
        : real_(std::make_shared<FileMicRecordingService>(
              std::move(mic), [folder] { return folder; }, std::move(clock))) {}

    QCoro::Task<std::shared_ptr<MicRecording>> start() override {
        // The gate is passed before `refuse` is read, so a test can hold the start and decide on
        // the refusal while it waits. The error is thrown inside the coroutine and reaches whoever
        // awaits the start.
        if (startGate) {
            co_await startGate->wait();
        }
        if (refuse) {
            throw std::runtime_error("no microphone");
        }
        QCoro::Task<std::shared_ptr<MicRecording>> starting = real_->start();
        std::shared_ptr<MicRecording> recording = co_await std::move(starting);
        // The stop gate is handed over at this point. Setting `stopGate` later has no effect on a
        // recording that has already started.
        co_return std::make_shared<HeldRecording>(std::move(recording), stopGate);
    }

    std::optional<SharedCompletion> startGate;
    std::optional<SharedCompletion> stopGate;
    bool refuse = false;

private:
    std::shared_ptr<FileMicRecordingService> real_;
};

class FixedVoiceProfile : public VoiceProfile {
public:
    QCoro::Task<std::optional<VoiceMatch>> match() override {
        ++asked;
        // An empty `stored` stands for no voice match, and the call is counted either way.
        std::optional<VoiceMatch> answer = stored;
        co_return answer;
    }
    std::optional<VoiceMatch> stored;
    int asked = 0;
};

// The main window cannot be driven without a screen here.
class FakeAnswerWindow : public AnswerWindowService {
public:
    QCoro::Task<> setCompact(bool compact) override {
        // A failure throws before anything is noted, so `compacts` and `toggles` hold the
        // successful calls alone. It stays in force for both methods until the test clears it.
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        compacts.push_back(compact);
        co_return;
    }
    QCoro::Task<> toggleVisible() override {
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        ++toggles;
        co_return;
    }
    std::optional<QString> failure;
    std::vector<bool> compacts;
    int toggles = 0;
};

class CountingSleeper : public Sleeper {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        // The duration is noted and the sleep ends without any real waiting, so a test can check
        // long delays at no cost in time.
        waits.push_back(duration);
        co_return;
    }
    std::vector<std::chrono::milliseconds> waits;
};

}  // namespace tandiq::test
