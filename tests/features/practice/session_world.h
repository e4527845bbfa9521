#pragma once

#include <gtest/gtest.h>

#include "features/practice/presentation/practice_session_cubit.h"
#include "session_fakes.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {

// A practice session holder over the fake engine, voice, microphone,
// recogniser, hotkeys and guard, timed by a fake clock. Operations are
// started and then the event loop runs until nothing more happens, so a test
// reads the state that the operation (or a held step) leaves.
struct SessionWorld {
    explicit SessionWorld(bool muted = true) {
        settings->muted = muted;
        cubit = makeHolder();
    }
    ~SessionWorld() { runTask(cubit->close()); }

    std::shared_ptr<PracticeSessionCubit> makeHolder() {
        return PracticeSessionCubit::create(PracticeSessionCubit::Services{
            .nextQuestion = std::make_shared<NextPracticeQuestion>(repository),
            .submitAnswer = std::make_shared<SubmitPracticeAnswer>(repository),
            .skipQuestion = std::make_shared<SkipPracticeQuestion>(repository),
            .finishSession = std::make_shared<FinishPracticeSession>(repository),
            .hotkeys = hotkeys,
            .microphone = microphone,
            .speechToText = recognizer,
            .textToSpeech = voice,
            .voiceSettings = settings,
            .guard = guard,
            .sleeper = sleeper,
        });
    }

    const PracticeSessionState& state() const { return cubit->state(); }

    template <class T>
    void run(QCoro::Task<T> task) {
        detach(std::move(task));
        processPostedEvents();
    }
    void begin(qint64 minutes = 15) { run(cubit->begin(7, minutes)); }
    void hear(SttEvent event) {
        recognizer->current().add(std::move(event));
        processPostedEvents();
    }
    void say(const QString& text) { hear(SttUtterance{text, 0, 1, SpeakerLabel::you}); }
    // Makes the recogniser ready and lets the opening flush finish.
    void listening() {
        hear(SttReady{});
        hear(SttFlushed{});
    }
    void press(HotkeyAction action) {
        hotkeys->presses.add(action);
        processPostedEvents();
    }
    void pass(std::chrono::milliseconds time) {
        clock->advance(time);
        processPostedEvents();
    }
    // Answers the question on screen and waits for its feedback.
    void answer(const QString& text) { run(cubit->submit(text)); }

    std::shared_ptr<SessionRepository> repository = std::make_shared<SessionRepository>();
    std::shared_ptr<SessionHotkeys> hotkeys = std::make_shared<SessionHotkeys>();
    std::shared_ptr<SessionMicrophone> microphone = std::make_shared<SessionMicrophone>();
    std::shared_ptr<SessionRecognizer> recognizer = std::make_shared<SessionRecognizer>();
    std::shared_ptr<SessionVoice> voice = std::make_shared<SessionVoice>();
    std::shared_ptr<VoiceSettings> settings = std::make_shared<VoiceSettings>();
    std::shared_ptr<SessionGuard> guard = std::make_shared<SessionGuard>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock);
    std::shared_ptr<PracticeSessionCubit> cubit;
};

}  // namespace tandiq::test
