#pragma once

#include <chrono>
#include <memory>

#include "core/async/clock.h"
#include "core/async/cubit.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/audio/text_to_speech_service.h"
#include "core/services/hotkeys/hotkey_service.h"
#include "core/services/listening_guard/listening_guard.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "features/practice/domain/usecases/finish_practice_session.h"
#include "features/practice/domain/usecases/next_practice_question.h"
#include "features/practice/domain/usecases/skip_practice_question.h"
#include "features/practice/domain/usecases/submit_practice_answer.h"
#include "features/practice/presentation/practice_session_state.h"
#include "features/practice/presentation/spoken_draft.h"
#include "features/practice/presentation/voice_settings.h"

namespace tandiq {

// Drives one spoken practice session, made fresh for every visit of the
// session screen: asks for a question, reads it aloud, listens into an
// editable draft, scores the answer, shows the feedback, and ends with the
// day's report. A one-second clock runs over the planned minutes while a
// question is answered or its feedback read; F8 answers or goes on; a failed
// microphone or recognition turns the session to typed answers.
class PracticeSessionCubit final : public Cubit<PracticeSessionState> {
public:
    struct Services {
        std::shared_ptr<NextPracticeQuestion> nextQuestion;
        std::shared_ptr<SubmitPracticeAnswer> submitAnswer;
        std::shared_ptr<SkipPracticeQuestion> skipQuestion;
        std::shared_ptr<FinishPracticeSession> finishSession;
        std::shared_ptr<HotkeyService> hotkeys;
        std::shared_ptr<MicCaptureService> microphone;
        std::shared_ptr<SpeechToTextService> speechToText;
        std::shared_ptr<TextToSpeechService> textToSpeech;
        std::shared_ptr<VoiceSettings> voiceSettings;
        std::shared_ptr<ListeningGuard> guard;
        // Times the clock's seconds and the wait for the last sentence.
        std::shared_ptr<Sleeper> sleeper;
    };

    static constexpr std::chrono::seconds kTick{1};

    // Subscribes to the hotkeys until close().
    static std::shared_ptr<PracticeSessionCubit> create(Services services);

    // Starts the screen's session `id` with `minutes` planned.
    QCoro::Task<> begin(qint64 id, qint64 minutes);
    // Done: `text` is the answer field's content.
    QCoro::Task<> submit(QString text);
    // After feedback: the next question, or the report once time is up.
    QCoro::Task<> next();
    QCoro::Task<> skip();
    QCoro::Task<> endEarly();
    // Repeats the step that failed.
    QCoro::Task<> retry();
    void setTyping(bool on);
    QCoro::Task<> toggleMute();
    void updateDraft(QString text);
    void appPaused() {}
    // False: nothing was interrupted.
    QCoro::Task<bool> appResumed();
    QCoro::Task<> close() override;

private:
    explicit PracticeSessionCubit(Services services);

    // Whether the holder is closing or closed: every wait checks it.
    bool gone() const { return closing_ || isClosed(); }
    void publish(PracticeSessionChange change);
    void startClock();
    void tick();
    QCoro::Task<> loadQuestion();
    QCoro::Task<> startVoice();
    void openGate();
    void closeGate();
    void fallBackToTyping(SpokenDraft::Fault fault);
    QCoro::Task<> stopVoice();
    QCoro::Task<> finishSession();
    void onHotkey(HotkeyAction action);

    Services services_;
    Subscription keys_;
    // Raised to stop the clock: a running clock that sees a newer value ends.
    quint64 clockSerial_ = 0;
    std::shared_ptr<SpokenDraft> spoken_;
    // Raised by every closing of the gate: a read-aloud that finds it changed opens nothing.
    quint64 generation_ = 0;
    // End was pressed while an answer was being scored.
    bool endRequested_ = false;
    bool closing_ = false;
};

}  // namespace tandiq
