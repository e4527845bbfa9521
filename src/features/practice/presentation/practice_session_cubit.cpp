/*
 * Runs a spoken practice session as a state machine: begin loads a question, submit scores the
 * answer, next or skip moves on, and finishSession brings the report. The steps publish their
 * phase before they wait, then check gone() and, where it matters, the phase again, because a key
 * press or a closing screen can change both meanwhile. Two counters end stale background work:
 * clockSerial_ stops an old clock, and generation_ keeps a read-aloud that was cut short from
 * opening the gate. A failed step is stored in the state so that retry can repeat it.
 */
#include "features/practice/presentation/practice_session_cubit.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/async/detach.h"

namespace tandiq {

namespace {

const QString kRecognitionUnavailable =
    QStringLiteral("Speech recognition is not available right now. Type your answer instead.");
const QString kMicrophoneUnavailable =
    QStringLiteral("The microphone is not available. Type your answer instead.");

// Speech output that fails changes nothing for the session, so whatever it
// throws is swallowed here.
QCoro::Task<> swallowingAnyFailure(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// One tick per second for as long as the holder lives and keeps `serial`.
QCoro::Task<> runClock(std::weak_ptr<PracticeSessionCubit> weak, std::shared_ptr<Sleeper> sleeper,
                       std::function<bool(PracticeSessionCubit&)> tickUnlessStopped) {
    while (true) {
        try {
            co_await sleeper->sleep(PracticeSessionCubit::kTick);
        } catch (...) {
            // A sleep that throws ends the clock quietly; the session itself goes on.
            co_return;
        }
        // The lock lasts for one tick only, so a sleeping clock does not keep a dropped cubit
        // alive.
        const auto self = weak.lock();
        if (!self || !tickUnlessStopped(*self)) {
            co_return;
        }
    }
}

}  // namespace

// The callbacks need a weak pointer to the cubit, which exists only once a shared pointer owns it,
// so they are wired here and not in the constructor. They must stay weak: the cubit owns keys_ and
// spoken_, and a strong capture would form a cycle that never frees it.
std::shared_ptr<PracticeSessionCubit> PracticeSessionCubit::create(Services services) {
    std::shared_ptr<PracticeSessionCubit> cubit(new PracticeSessionCubit(std::move(services)));
    const std::weak_ptr<PracticeSessionCubit> weak = cubit;
    cubit->keys_ = cubit->services_.hotkeys->actions().listen([weak](const HotkeyAction& action) {
        if (const auto self = weak.lock()) {
            self->onHotkey(action);
        }
    });
    cubit->spoken_ = SpokenDraft::create(
        cubit->services_.microphone, cubit->services_.speechToText, cubit->services_.sleeper,
        SpokenDraft::Reactions{
            .readyWhileOpen =
                [weak] {
                    if (const auto self = weak.lock()) {
                        self->openGate();
                    }
                },
            .heard =
                [weak](const QString& sentence) {
                    if (const auto self = weak.lock()) {
                        self->publish(
                            {.draft = SpokenDraft::withSentence(self->state().draft, sentence)});
                    }
                },
            .failed =
                [weak](SpokenDraft::Fault fault) {
                    if (const auto self = weak.lock()) {
                        self->fallBackToTyping(fault);
                    }
                },
        });
    return cubit;
}

// The base is initialised before services_, so the mute setting is read before the services are
// moved away.
PracticeSessionCubit::PracticeSessionCubit(Services services)
    : Cubit(PracticeSessionState{.muted = services.voiceSettings->muted}),
      services_(std::move(services)) {}

// Drops changes that arrive once closing has begun, so late callbacks need no check of their own.
// A change that does not mention the error or retry clears them.
void PracticeSessionCubit::publish(PracticeSessionChange change) {
    if (!gone()) {
        emit(state().copyWith(std::move(change)));
    }
}

QCoro::Task<> PracticeSessionCubit::begin(qint64 id, qint64 minutes) {
    // Keeps the cubit alive across the waits below, even if its page lets go of it meanwhile; the
    // other coroutines here do the same.
    const auto self = sharedFromThis<PracticeSessionCubit>();
    if (gone()) {
        co_return;
    }
    // The whole state is replaced, so answers, report and typing mode start afresh and only mute
    // carries over. Negative minutes count as 0, which makes time run out on the first tick in
    // which the clock counts.
    PracticeSessionState fresh;
    fresh.id = id;
    fresh.remaining = std::chrono::minutes(std::max<qint64>(0, minutes));
    fresh.muted = state().muted;
    emit(std::move(fresh));
    // Detached, so the first question does not wait for the guard.
    detach(services_.guard->sessionStarted());
    startClock();
    co_await loadQuestion();
}

// Raising the serial first retires a clock already running: with serial 1 asleep, a second start
// makes it 2, and the old clock ends at its next wake-up without ticking.
void PracticeSessionCubit::startClock() {
    const quint64 serial = ++clockSerial_;
    detach(runClock(sharedFromThis<PracticeSessionCubit>(), services_.sleeper,
                    [serial](PracticeSessionCubit& cubit) {
                        if (cubit.gone() || cubit.clockSerial_ != serial) {
                            return false;
                        }
                        cubit.tick();
                        return true;
                    }));
}

// The clock stands still while a question loads, an answer is scored, the
// report is written and after a failure.
void PracticeSessionCubit::tick() {
    const SessionPhase phase = state().phase;
    if ((phase != SessionPhase::answering && phase != SessionPhase::feedback) || state().timeUp) {
        return;
    }
    // Thirty minutes start as 1800 seconds. With 1 second left the tick gives 0 and sets timeUp;
    // nothing is interrupted, since next and skip look at the flag when they choose the following
    // step.
    const std::chrono::seconds left = std::max(std::chrono::seconds(0), state().remaining - kTick);
    publish({.remaining = left, .timeUp = left <= std::chrono::seconds(0)});
}

QCoro::Task<> PracticeSessionCubit::loadQuestion() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // This phase marks the request as still wanted; the check after the wait relies on it. It also
    // empties the draft, so the last answer does not show under the new question.
    publish({.phase = SessionPhase::loadingQuestion, .draft = QString()});
    QCoro::Task<Result<PracticeQuestion>> asking = services_.nextQuestion->call(state().id);
    const Result<PracticeQuestion> question = co_await std::move(asking);
    // End pressed meanwhile, or the screen left: the question is not shown.
    if (gone() || state().phase != SessionPhase::loadingQuestion) {
        co_return;
    }
    if (question.isFailure()) {
        publish({.phase = SessionPhase::failed,
                 .error = question.failure().message(),
                 .retry = SessionPhase::loadingQuestion});
        co_return;
    }
    publish({.phase = SessionPhase::answering, .current = question.value()});
    // Detached, so loading counts as finished once the question shows, not once it has been read
    // aloud.
    detach(startVoice());
}

QCoro::Task<> PracticeSessionCubit::startVoice() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // Remembered before the read-aloud. If the answer is sent or skipped while the voice speaks,
    // closeGate raises the counter, and this run must not open the gate for a question that has
    // passed.
    const quint64 generation = generation_;
    // The recogniser gets ready while the question is read.
    if (!gone() && !state().typing) {
        spoken_->listen();
    }
    const QString question = state().current ? state().current->question : QString();
    // When muted, or with no text to read, the gate opens straight away.
    if (!state().muted && !question.isEmpty()) {
        publish({.voice = VoiceStatus::speaking});
        co_await swallowingAnyFailure(services_.textToSpeech->speak(question));
        if (gone() || generation_ != generation) {
            co_return;
        }
    }
    if (state().phase == SessionPhase::answering) {
        openGate();
    }
}

void PracticeSessionCubit::openGate() {
    if (gone()) {
        return;
    }
    // Typed mode still has questions read aloud, so the end of that reading has to turn the
    // speaking status off; the microphone stays shut.
    if (state().typing) {
        if (state().voice == VoiceStatus::speaking) {
            publish({.voice = VoiceStatus::off});
        }
        return;
    }
    // When the draft is not ready yet the status is preparing, and its readyWhileOpen reaction
    // calls this method again. The error is kept because submit may just have published why an
    // answer was refused.
    if (spoken_->open()) {
        publish({.error = ErrorChange::keep(), .voice = VoiceStatus::listening});
    } else {
        publish({.error = ErrorChange::keep(), .voice = VoiceStatus::preparing});
    }
}

// The transcription runs on between questions; only the gate decides whether speech counts.
void PracticeSessionCubit::closeGate() {
    // Raised before the speech is stopped, so the read-aloud that this stop releases already finds
    // itself out of date.
    ++generation_;
    spoken_->close();
    detach(swallowingAnyFailure(services_.textToSpeech->stop()));
    // An unavailable voice keeps that status, so the screen does not show it as merely switched
    // off.
    if (state().voice != VoiceStatus::unavailable) {
        publish({.voice = VoiceStatus::off});
    }
}

// The draft has closed its gate and cancels the transcription.
void PracticeSessionCubit::fallBackToTyping(SpokenDraft::Fault fault) {
    QString message =
        fault == SpokenDraft::Fault::microphone ? kMicrophoneUnavailable : kRecognitionUnavailable;
    // Typing mode stays on for the following questions, so startVoice does not listen again until
    // setTyping turns it off.
    publish({.error = std::move(message), .typing = true, .voice = VoiceStatus::unavailable});
}

QCoro::Task<> PracticeSessionCubit::stopVoice() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // The gate closes before the waits, so nothing said while the transcription is being cancelled
    // reaches the draft.
    closeGate();
    co_await spoken_->cancel();
    co_await services_.guard->sessionStopped();
}

QCoro::Task<> PracticeSessionCubit::submit(QString text) {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    if (state().phase != SessionPhase::answering || !state().current) {
        co_return;
    }
    QString answer = text;
    if (spoken_->isListening()) {
        // The last sentence spoken before Done is added to what was on screen.
        const QString shown = state().draft;
        publish({.voice = VoiceStatus::finishing});
        // The phase is still answering during this wait, so a second Done, a skip or End can get
        // ahead; the check below then leaves the answer to them.
        co_await spoken_->flush();
        if (gone() || state().phase != SessionPhase::answering) {
            co_return;
        }
        answer = SpokenDraft::withLastWords(text, shown, state().draft);
    }
    closeGate();
    // The answer is stored as the draft so that retry can send the same text after a failure.
    publish({.phase = SessionPhase::scoring, .draft = answer});
    QCoro::Task<Result<PracticeQuestion>> scoring =
        services_.submitAnswer->call(SubmitAnswerParams{state().current->id, answer});
    const Result<PracticeQuestion> scored = co_await std::move(scoring);
    if (gone()) {
        co_return;
    }
    // A refused answer goes back to the user: the draft stays for editing and the gate opens
    // again. Other failures stop at the failed phase and offer retry.
    if (scored.isFailure() && scored.failure().kind() == FailureKind::Validation) {
        publish({.phase = SessionPhase::answering, .error = scored.failure().message()});
        openGate();
    } else if (scored.isFailure()) {
        publish({.phase = SessionPhase::failed,
                 .error = scored.failure().message(),
                 .retry = SessionPhase::scoring});
    } else {
        // The state is replaced rather than edited in place, so the list is copied, extended and
        // published together with the feedback phase.
        std::vector<PracticeQuestion> answered = state().answered;
        answered.push_back(scored.value());
        publish({.phase = SessionPhase::feedback,
                 .current = scored.value(),
                 .answered = std::move(answered)});
    }
    // End pressed while scoring: the session ends once feedback has arrived.
    // After a refused or failed answer the request stands, so the answer sent
    // again (or its Retry) finishes the session when it is scored.
    if (endRequested_ && state().phase == SessionPhase::feedback) {
        co_await finishSession();
    }
}

QCoro::Task<> PracticeSessionCubit::next() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    if (state().phase != SessionPhase::feedback) {
        co_return;
    }
    // Time running out takes effect here: the feedback stays readable, and only going on leads to
    // the report instead of another question.
    if (state().timeUp) {
        co_await finishSession();
    } else {
        co_await loadQuestion();
    }
}

// The phase turns to loadingQuestion before the skip is stored, so End, Done
// or F8 pressed meanwhile are not overtaken by a next question.
QCoro::Task<> PracticeSessionCubit::skip() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    if (state().phase != SessionPhase::answering || !state().current) {
        co_return;
    }
    // The id is taken before the waits, so the skip is stored for the question that was on screen
    // when it was pressed.
    const qint64 questionId = state().current->id;
    closeGate();
    publish({.phase = SessionPhase::loadingQuestion, .draft = QString()});
    // A failed skip is not shown: the session moves on either way.
    QCoro::Task<Result<PracticeQuestion>> skipping = services_.skipQuestion->call(questionId);
    co_await std::move(skipping);
    if (gone() || state().phase != SessionPhase::loadingQuestion) {
        co_return;
    }
    if (state().timeUp) {
        co_await finishSession();
    } else {
        co_await loadQuestion();
    }
}

QCoro::Task<> PracticeSessionCubit::endEarly() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    switch (state().phase) {
        case SessionPhase::scoring:
            // The answer being scored is not thrown away: submit sees this flag once feedback has
            // arrived and finishes then.
            endRequested_ = true;
            break;
        case SessionPhase::loadingQuestion:
        case SessionPhase::answering:
        case SessionPhase::feedback:
        case SessionPhase::failed:
            co_await finishSession();
            break;
        case SessionPhase::finishing:
        case SessionPhase::done:
            break;
    }
}

// The phase turns to finishing before the voice is stopped, so that nothing
// pressed while the microphone closes (a second End, a late question, the
// end of a skip) starts another step.
QCoro::Task<> PracticeSessionCubit::finishSession() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // The request is used up here, so a later answer cannot finish the session a second time.
    endRequested_ = false;
    publish({.phase = SessionPhase::finishing});
    co_await stopVoice();
    if (gone()) {
        co_return;
    }
    QCoro::Task<Result<PracticeSession>> finishing = services_.finishSession->call(state().id);
    const Result<PracticeSession> finished = co_await std::move(finishing);
    if (gone()) {
        co_return;
    }
    if (finished.isFailure()) {
        publish({.phase = SessionPhase::failed,
                 .error = finished.failure().message(),
                 .retry = SessionPhase::finishing});
        co_return;
    }
    publish({.phase = SessionPhase::done, .report = finished.value().report});
    // Nothing is left to time, so the clock ends at its next wake-up.
    ++clockSerial_;
}

QCoro::Task<> PracticeSessionCubit::retry() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // Copied first, because the next publish clears retry from the state.
    const std::optional<SessionPhase> step = state().retry;
    if (!step) {
        co_return;
    }
    switch (*step) {
        case SessionPhase::loadingQuestion:
            co_await loadQuestion();
            break;
        case SessionPhase::scoring:
            // The gate is closed, so the stored draft is sent as it is.
            publish({.phase = SessionPhase::answering});
            co_await submit(state().draft);
            break;
        case SessionPhase::finishing:
            co_await finishSession();
            break;
        default:
            break;
    }
}

void PracticeSessionCubit::setTyping(bool on) {
    // Set before the microphone is dealt with, so a read-aloud ending now takes the typing path in
    // openGate.
    publish({.typing = on});
    if (on) {
        // A read-aloud in progress goes on; only the microphone stops.
        spoken_->close();
        detach(spoken_->cancel());
        publish({.voice = VoiceStatus::off});
    } else if (state().phase == SessionPhase::answering) {
        openGate();
    }
}

// Muting during a read-aloud ends it at once, and listening starts.
QCoro::Task<> PracticeSessionCubit::toggleMute() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    const bool muted = !state().muted;
    // Written to the shared settings as well as the state, so a cubit created later with the same
    // settings starts with this choice.
    services_.voiceSettings->muted = muted;
    publish({.muted = muted});
    if (muted) {
        // generation_ is left alone, so startVoice passes its check after the stop and opens the
        // gate. Unmuting does not read the current question again.
        co_await swallowingAnyFailure(services_.textToSpeech->stop());
    }
}

void PracticeSessionCubit::updateDraft(QString text) {
    // Heard sentences are added to this same draft, so the user's edits stay when more speech
    // arrives.
    publish({.draft = std::move(text)});
}

QCoro::Task<bool> PracticeSessionCubit::appResumed() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    QCoro::Task<bool> asking = services_.guard->appResumed();
    co_return co_await std::move(asking);
}

void PracticeSessionCubit::onHotkey(HotkeyAction action) {
    if (action != HotkeyAction::answerLatest) {
        return;
    }
    // One key serves both steps: it sends the draft while answering and goes on from feedback. In
    // other phases it does nothing.
    if (state().phase == SessionPhase::answering) {
        detach(submit(state().draft));
    } else if (state().phase == SessionPhase::feedback) {
        detach(next());
    }
}

QCoro::Task<> PracticeSessionCubit::close() {
    const auto self = sharedFromThis<PracticeSessionCubit>();
    // A second call returns at once, without waiting for the first to finish.
    if (closing_) {
        co_return;
    }
    // Set before the first wait: from here gone() is true, so running steps stop at their next
    // check and publish nothing more.
    closing_ = true;
    co_await keys_.cancel();
    ++clockSerial_;
    ++generation_;
    spoken_->close();
    co_await spoken_->cancel();
    spoken_->end();
    co_await swallowingAnyFailure(services_.textToSpeech->stop());
    co_await services_.guard->sessionStopped();
    // Comes last, after the microphone, the speech and the guard have been told to stop.
    closeStates();
}

}  // namespace tandiq
