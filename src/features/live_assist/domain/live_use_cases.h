/*
 * Gives the presentation layer one small callable object per live action, so that it needs neither
 * the repository nor the services behind it. Actions on the repository share a base that holds it,
 * while question detection and hotkeys hold their own service. Arguments taken by value are moved
 * on, and the streams and tasks that come back are handed to the caller as they are. No object
 * here keeps state between calls.
 */
#pragma once

#include <memory>

#include "core/services/hotkeys/hotkey_service.h"
#include "core/services/question_detector/question_detector_service.h"
#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"
#include "features/live_assist/domain/question_building.h"

namespace tandiq {

// The live use cases: each holds its one dependency and forwards to it.
class LiveUseCase {
public:
    // Takes shared ownership, so the repository lives at least as long as each use case built on
    // it.
    explicit LiveUseCase(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

protected:
    // Dereferences without a check: the pointer given to the constructor must not be null.
    LiveAssistRepository& repository() const { return *repository_; }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

class StartListening : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    Stream<Result<ListenEvent>> call(InterviewPrep prep) {
        return repository().listen(std::move(prep));
    }
    // Acts on the repository's running capture and returns no new stream; events are expected on
    // the stream that call() gave earlier.
    void resume() { repository().resumeListening(); }
};

class DetectQuestion {
public:
    explicit DetectQuestion(std::shared_ptr<QuestionDetectorService> detector)
        : detector_(std::move(detector)) {}
    // The pending line travels inside `line`, so the caller must store the returned step's pending
    // line and pass it in with the next one.
    QuestionStep call(const HeardLine& line) const { return buildQuestion(line, *detector_); }

private:
    std::shared_ptr<QuestionDetectorService> detector_;
};

class GenerateAnswer : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    // Both context arguments may be left out; the question is then asked with the prep alone.
    Stream<Result<QString>> call(QString question, InterviewPrep prep,
                                 std::vector<EarlierAnswer> earlier = {},
                                 QStringList recentLines = {}) {
        return repository().answer(std::move(question), std::move(prep), std::move(earlier),
                                   std::move(recentLines));
    }
};

class SetCompactWindow : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    QCoro::Task<Result<Unit>> call(bool compact) { return repository().setCompact(compact); }
};

class LoadInterviewPrep : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    QCoro::Task<Result<InterviewPrep>> call() { return repository().loadPrep(); }
    // Yields a plain bool rather than a Result, so a caller has no failure value to handle.
    QCoro::Task<bool> hasVoiceProfile() { return repository().hasVoiceProfile(); }
};

class SaveInterviewPrep : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    QCoro::Task<Result<Unit>> call(InterviewPrep prep) {
        return repository().savePrep(std::move(prep));
    }
};

// Refuses a file that is neither a PDF nor a text file before any reading.
class ReadJobDescription : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    QCoro::Task<Result<QString>> call(QString path);
};

class ToggleAnswerWindow : public LiveUseCase {
public:
    using LiveUseCase::LiveUseCase;
    QCoro::Task<Result<Unit>> call() { return repository().toggleWindowVisible(); }
};

class WatchHotkeys {
public:
    explicit WatchHotkeys(std::shared_ptr<HotkeyService> hotkeys) : hotkeys_(std::move(hotkeys)) {}
    Stream<HotkeyAction> call() { return hotkeys_->actions(); }

private:
    std::shared_ptr<HotkeyService> hotkeys_;
};

}  // namespace tandiq
