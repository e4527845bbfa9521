#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/async/stream.h"
#include "core/services/hotkeys/hotkey_service.h"
#include "core/services/listening_guard/listening_guard.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq::test {

// QCoro moves out of a value named in co_return, so the scripted answers go
// out as copies and stay for the next call.
//
// The live repository under the test's hand: every listen and answer stream is
// a controller the test feeds, and every request is kept.
class FakeLiveRepository : public LiveAssistRepository {
public:
    // One answer call: the arguments as they were passed, and the controller behind the stream
    // that the caller received. Feeding reply streams the answer to that call alone.
    struct AnswerRequest {
        QString question;
        InterviewPrep prep;
        std::vector<EarlierAnswer> earlier;
        QStringList recentLines;
        StreamController<Result<QString>> reply;
    };

    Stream<Result<ListenEvent>> listen(InterviewPrep prep) override {
        // Prep and controller are added together, so the same index in listenedPreps and listens
        // belongs to the same call.
        listenedPreps.push_back(prep);
        listens.emplace_back();
        return listens.back().stream();
    }
    void resumeListening() override { ++resumes; }
    Stream<Result<QString>> answer(QString question, InterviewPrep prep,
                                   std::vector<EarlierAnswer> earlier,
                                   QStringList recentLines) override {
        // The nth call to answer is answers[n], counted from 0. Several answers can be open at
        // once and be fed in any order.
        answers.push_back(AnswerRequest{question, prep, earlier, recentLines, {}});
        return answers.back().reply.stream();
    }
    QCoro::Task<Result<InterviewPrep>> loadPrep() override {
        Result<InterviewPrep> copy = storedPrep;
        co_return copy;
    }
    // Saving is recorded and succeeds, but it does not touch storedPrep: a later loadPrep still
    // returns what the test put there.
    QCoro::Task<Result<Unit>> savePrep(InterviewPrep prep) override {
        savedPreps.push_back(prep);
        co_return unit;
    }
    QCoro::Task<bool> hasVoiceProfile() override { co_return voiceProfile; }
    QCoro::Task<Result<QString>> readJobDescription(QString path) override {
        readPaths.push_back(path);
        Result<QString> copy = jobDescription;
        co_return copy;
    }
    // Shares windowResult with toggleWindowVisible, so setting a failure there makes both fail.
    // The call is recorded in either case.
    QCoro::Task<Result<Unit>> setCompact(bool compact) override {
        compactCalls.push_back(compact);
        Result<Unit> copy = windowResult;
        co_return copy;
    }
    QCoro::Task<Result<Unit>> toggleWindowVisible() override {
        ++toggles;
        Result<Unit> copy = windowResult;
        co_return copy;
    }

    // The newest listen stream.
    StreamController<Result<ListenEvent>>& listening() { return listens.back(); }

    // A deque keeps references to its elements valid while more are added at the end, so a
    // controller taken from listening() can still be fed after a later listen. listening() needs
    // at least one listen call before it.
    std::deque<StreamController<Result<ListenEvent>>> listens;
    std::vector<InterviewPrep> listenedPreps;
    std::deque<AnswerRequest> answers;
    std::vector<InterviewPrep> savedPreps;
    std::vector<QString> readPaths;
    std::vector<bool> compactCalls;
    int resumes = 0;
    int toggles = 0;
    Result<InterviewPrep> storedPrep = InterviewPrep{};
    bool voiceProfile = false;
    Result<QString> jobDescription = QString();
    Result<Unit> windowResult = unit;
};

class FakeHotkeys : public HotkeyService {
public:
    Stream<HotkeyAction> actions() override { return presses.stream(); }
    QString unavailableReason() const override { return {}; }
    void press(HotkeyAction action) { presses.add(action); }

    // Every call to actions() takes its stream from this one controller, so it is made as a
    // broadcast.
    StreamController<HotkeyAction> presses = StreamController<HotkeyAction>::broadcast();
};

class CountingGuard : public ListeningGuard {
public:
    QCoro::Task<> sessionStarted() override {
        ++started;
        co_return;
    }
    QCoro::Task<> sessionStopped() override {
        ++stopped;
        co_return;
    }
    // The test chooses this answer through resumedAnswer; it does not depend on the sessions
    // counted.
    QCoro::Task<bool> appResumed() override { co_return resumedAnswer; }

    int started = 0;
    int stopped = 0;
    bool resumedAnswer = false;
};

}  // namespace tandiq::test
