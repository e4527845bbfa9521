/*
 * Stands in for everything a practice session talks to, so a test decides when each part answers
 * and with what. Calls such as answers, skips and stops are kept in public members, and results
 * are steered by held steps, failures to give, or stream controllers the test sends events into. A
 * microphone capture feeds a transcription, but only its errors pass through; the words come from
 * the test. A held step and a spoken text both wait on a SharedCompletion, whose copies share one
 * state, and go on when the test completes it.
 */
#pragma once

#include <QCoroTask>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/audio/text_to_speech_service.h"
#include "core/services/hotkeys/hotkey_service.h"
#include "core/services/listening_guard/listening_guard.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq::test {

// The practice engine under the test's hand: questions numbered from 1, an
// answer scored one point a word (an empty one refused as the engine does),
// a report that counts the answers; each operation can be held until the
// test releases it, or made to fail; every call is kept.
class SessionRepository : public PracticeRepository {
public:
    // One step for each operation a session uses. They are the keys of holds_, and an operation
    // whose step is not in the map runs straight through.
    enum Step { question, score, skipping, report };

    // Call this before the operation it should stop, because heldAt() looks the step up once, on
    // entry. Release a step before holding it again: a second hold replaces the completion, and
    // release() reaches only the newest.
    void hold(Step step) { holds_[step] = SharedCompletion(); }
    void release(Step step) {
        const auto found = holds_.find(step);
        if (found != holds_.end()) {
            // The entry is erased before the completion, since completing may resume code that
            // holds the same step again, and a later erase would remove that new hold. Releasing a
            // step that is not held does nothing.
            SharedCompletion held = found->second;
            holds_.erase(found);
            held.complete();
        }
    }

    QCoro::Task<Result<PracticeQuestion>> nextQuestion(qint64 sessionId) override {
        co_await heldAt(question);
        // Recorded after the hold, so a held call does not show yet, and before the failure check,
        // so a failed call uses up a number: after one failure the next question is number 2.
        asked.push_back(sessionId);
        if (questionFailure) {
            // The member stays set, so each later call fails too until the test resets it.
            Failure copy = *questionFailure;
            co_return copy;
        }
        co_return questionNumbered(static_cast<qint64>(asked.size()));
    }
    QCoro::Task<Result<PracticeQuestion>> submitAnswer(qint64 questionId, QString answer) override {
        co_await heldAt(score);
        answers.push_back(answer);
        // A blank answer is recorded and then refused, ahead of scoreFailure, so it gets the
        // validation message even when a failure is set.
        if (answer.trimmed().isEmpty()) {
            co_return ValidationFailure(QStringLiteral("Type an answer, or Skip."));
        }
        if (scoreFailure) {
            Failure copy = *scoreFailure;
            co_return copy;
        }
        // Empty parts are skipped, so a double space does not add a word. Three words score 3;
        // twelve words score 10, the cap, while the feedback text still says 12.
        const int words =
            static_cast<int>(answer.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        // Rebuilt from the id alone, which gives the same text that nextQuestion gave for it: id 2
        // is always "Question 2?".
        PracticeQuestion scored = questionNumbered(questionId);
        scored.answer = answer;
        scored.feedback =
            AnswerFeedback{.score = std::min(10, words),
                           .good = {QStringLiteral("Answered in %1 words").arg(words)},
                           .missed = {QStringLiteral("More on SQL")},
                           .weakPoint = std::nullopt};
        co_return scored;
    }
    QCoro::Task<Result<PracticeQuestion>> skip(qint64 questionId) override {
        co_await heldAt(skipping);
        // Kept apart from answers, so a skipped question does not add to the count in the report's
        // summary.
        skipped.push_back(questionId);
        PracticeQuestion skippedQuestion = questionNumbered(questionId);
        skippedQuestion.skipped = true;
        co_return skippedQuestion;
    }
    QCoro::Task<Result<PracticeSession>> finishSession(qint64 sessionId) override {
        co_await heldAt(report);
        finished.push_back(sessionId);
        if (reportFailure) {
            Failure copy = *reportFailure;
            co_return copy;
        }
        PracticeSession session;
        session.id = sessionId;
        // A report set by the test is given unchanged. Otherwise the summary counts the recorded
        // answers, refused and failed ones included, because they are recorded before those
        // checks.
        session.report = reportToGive.value_or(DailyReport{});
        if (!reportToGive) {
            session.report->summary = QStringLiteral("%1 answers").arg(answers.size());
        }
        co_return session;
    }

    // From here on come operations outside a running session. They return a failure, so a stray
    // call shows up as a failed result.
    QCoro::Task<Result<PracticeSession>> startSession(int, QStringList) override {
        co_return unexpected();
    }
    QCoro::Task<Result<std::vector<ImproveTopic>>> improveTopics() override {
        co_return unexpected();
    }
    QCoro::Task<Result<std::vector<ImproveTopic>>> addImproveTopic(QString) override {
        co_return unexpected();
    }
    QCoro::Task<Result<std::vector<ImproveTopic>>> removeImproveTopic(QString) override {
        co_return unexpected();
    }
    QCoro::Task<Result<std::vector<PracticeSummary>>> listSessions() override {
        co_return unexpected();
    }
    QCoro::Task<Result<PracticeSession>> getSession(qint64) override { co_return unexpected(); }
    QCoro::Task<Result<PracticeHome>> home() override { co_return unexpected(); }
    QCoro::Task<Result<PracticeHome>> setKeySkill(QString, bool) override {
        co_return unexpected();
    }
    QCoro::Task<Result<PracticeHome>> addKeySkill(QString) override { co_return unexpected(); }

    std::vector<qint64> asked;
    std::vector<QString> answers;
    std::vector<qint64> skipped;
    std::vector<qint64> finished;
    std::optional<Failure> questionFailure;
    std::optional<Failure> scoreFailure;
    std::optional<Failure> reportFailure;
    // The report to give instead of one that counts the answers.
    std::optional<DailyReport> reportToGive;

    // Only the id and the text vary. The session id is 7 whatever nextQuestion was asked for,
    // which matches the id that SessionWorld::begin() uses.
    static PracticeQuestion questionNumbered(qint64 id) {
        PracticeQuestion asked;
        asked.id = id;
        asked.sessionId = 7;
        asked.skill = QStringLiteral("SQL");
        asked.question = QStringLiteral("Question %1?").arg(id);
        return asked;
    }

private:
    static Failure unexpected() { return UnknownFailure(QStringLiteral("not used by a session")); }

    QCoro::Task<> heldAt(Step step) {
        const auto found = holds_.find(step);
        if (found != holds_.end()) {
            // Waits on a copy, because release() erases the map entry while this coroutine is
            // still suspended.
            const SharedCompletion held = found->second;
            co_await held.wait();
        }
    }

    std::map<Step, SharedCompletion> holds_;
};

class SessionHotkeys : public HotkeyService {
public:
    Stream<HotkeyAction> actions() override { return presses.stream(); }
    QString unavailableReason() const override { return {}; }

    // The test adds an action here to press a key; each call of actions() hands out this same
    // controller's stream.
    StreamController<HotkeyAction> presses = StreamController<HotkeyAction>::broadcast();
};

// Counts the starts and stops it is told of; appResumed() is not counted and answers false.
class SessionGuard : public ListeningGuard {
public:
    QCoro::Task<> sessionStarted() override {
        ++started;
        co_return;
    }
    QCoro::Task<> sessionStopped() override {
        ++stopped;
        co_return;
    }
    QCoro::Task<bool> appResumed() override { co_return false; }

    int started = 0;
    int stopped = 0;
};

// The microphone: every capture is a stream the test can fail.
class SessionMicrophone : public MicCaptureService {
public:
    Stream<PcmChunk> capture() override {
        captures.emplace_back();
        return captures.back().stream();
    }
    // One controller for each capture, so a restart gets a new stream. Adding to the end of a
    // deque leaves references to the earlier controllers valid.
    std::deque<StreamController<PcmChunk>> captures;
};

// The recogniser: each transcription is a stream of events the test sends;
// the flushes asked for and the cancellations are counted, and a failing
// microphone fails the transcription.
class SessionRecognizer : public SpeechToTextService {
public:
    Stream<SttEvent> transcribe(Stream<PcmChunk> audio,
                                std::optional<Stream<std::monostate>> flushRequests, SttSource,
                                std::optional<VoiceMatch>) override {
        runs.emplace_back();
        // A handle of its own for the lambdas and the return below; it shares its stream with the
        // entry in runs that the test sends to.
        StreamController<SttEvent> events = runs.back();
        events.setOnCancel([this] { ++cancelled; });
        // The audio itself is ignored. Listening is still needed, as it is what carries a
        // microphone error over to the transcription.
        audio.listen({}, [events](std::exception_ptr error) mutable { events.addError(error); });
        if (flushRequests) {
            // A request is only counted. The test answers it by sending SttFlushed, or leaves it
            // out to let the flush run into its time limit.
            flushRequests->listen([this](const std::monostate&) { ++flushes; });
        }
        return events.stream();
    }

    // Valid only after a first transcribe(), since runs is empty until then.
    StreamController<SttEvent>& current() { return runs.back(); }

    std::deque<StreamController<SttEvent>> runs;
    int flushes = 0;
    int cancelled = 0;
};

// The read-aloud voice: a question is spoken until the test ends it or stop() cuts it off.
class SessionVoice : public TextToSpeechService {
public:
    QCoro::Task<> speak(QString text) override {
        spoken.push_back(text);
        speaking_ = SharedCompletion();
        // Awaits a copy, because endSpeech() resets the member before it completes the speech.
        const SharedCompletion end = *speaking_;
        co_await end.wait();
    }
    // Counts each call, also when nothing is being spoken.
    QCoro::Task<> stop() override {
        ++stops;
        endSpeech();
        co_return;
    }
    void endSpeech() {
        if (speaking_) {
            SharedCompletion end = *speaking_;
            // Cleared before completing, so code resumed by the completion sees isSpeaking() as
            // false and can start a new text without having it wiped here.
            speaking_.reset();
            end.complete();
        }
    }
    bool isSpeaking() const { return speaking_.has_value(); }

    std::vector<QString> spoken;
    int stops = 0;

private:
    std::optional<SharedCompletion> speaking_;
};

}  // namespace tandiq::test
