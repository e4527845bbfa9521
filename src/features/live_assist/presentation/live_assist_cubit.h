#pragma once

#include <map>
#include <memory>
#include <optional>

#include "core/async/cubit.h"
#include "core/services/audio/microphone_use.h"
#include "core/services/hotkeys/hotkey_action.h"
#include "core/services/listening_guard/listening_guard.h"
#include "features/live_assist/domain/usecases/detect_question.h"
#include "features/live_assist/domain/usecases/generate_answer.h"
#include "features/live_assist/domain/usecases/has_voice_profile.h"
#include "features/live_assist/domain/usecases/load_interview_prep.h"
#include "features/live_assist/domain/usecases/read_job_description.h"
#include "features/live_assist/domain/usecases/save_interview_prep.h"
#include "features/live_assist/domain/usecases/set_compact_window.h"
#include "features/live_assist/domain/usecases/start_listening.h"
#include "features/live_assist/domain/usecases/toggle_answer_window.h"
#include "features/live_assist/domain/usecases/watch_hotkeys.h"
#include "features/live_assist/presentation/live_assist_state.h"

namespace tandiq {

// The one live-assist holder of the process: runs one listening period at a
// time, builds the interviewer's questions from the heard lines, streams an
// answer card per question, answers the global hotkeys and holds the prep.
// It survives account switches; start-up drives it through practice mode and
// the account's leave and enter hooks.
class LiveAssistCubit final : public Cubit<LiveAssistState> {
public:
    struct UseCases {
        std::shared_ptr<StartListening> startListening;
        std::shared_ptr<DetectQuestion> detectQuestion;
        std::shared_ptr<GenerateAnswer> generateAnswer;
        std::shared_ptr<SetCompactWindow> setCompactWindow;
        std::shared_ptr<LoadInterviewPrep> loadInterviewPrep;
        std::shared_ptr<HasVoiceProfile> hasVoiceProfile;
        std::shared_ptr<SaveInterviewPrep> saveInterviewPrep;
        std::shared_ptr<ReadJobDescription> readJobDescription;
        std::shared_ptr<ToggleAnswerWindow> toggleAnswerWindow;
        std::shared_ptr<WatchHotkeys> watchHotkeys;
    };

    static constexpr int kEarlierAnswers = 3;
    static constexpr int kRecentLines = 4;

    // Refusal of a start while a voice enrolment reads the microphone.
    static constexpr const char* kMicrophoneEnrolling =
        "A voice profile is being recorded. Finish or cancel it, then start listening.";

    // Subscribes to the hotkeys and starts loading the stored prep; tells
    // `microphone` how to ask whether it is starting or listening.
    static std::shared_ptr<LiveAssistCubit> create(
        UseCases useCases, std::shared_ptr<ListeningGuard> guard,
        std::shared_ptr<MicrophoneUse> microphone = std::make_shared<MicrophoneUse>());

    void start();
    QCoro::Task<> stop();
    // Opens a card for `text` and answers its id.
    int answer(QString text);
    void answerLatest();
    void reanswer();
    QCoro::Task<> toggleCompact();
    void updatePrep(InterviewPrep prep);
    QCoro::Task<> attachJobDescription(QString path);
    QCoro::Task<> refreshVoiceProfile();
    QCoro::Task<> loadPrep();
    void appPaused() {}
    QCoro::Task<bool> appResumed();
    QCoro::Task<> setPracticeMode(bool practice);
    QCoro::Task<> leaveAccount();
    QCoro::Task<> restart();
    QCoro::Task<> close() override;

private:
    struct AnswerStream {
        Subscription subscription;
        quint64 serial = 0;
    };

    LiveAssistCubit(UseCases useCases, std::shared_ptr<ListeningGuard> guard,
                    std::shared_ptr<MicrophoneUse> microphone);

    void onHotkey(HotkeyAction action);
    void onListenEvent(const Result<ListenEvent>& event);
    void onHeard(const ListenEvent& event);
    void onUtterance(const Heard& heard);
    void streamAnswer(int id, QString question);
    void update(int id, const std::function<QaItem(const QaItem&)>& change);
    void reask(int id, QString question);
    // The question with the prep, the earlier answers and the recent lines.
    GenerateAnswerParams answerRequest(const QString& question) const;
    std::vector<EarlierAnswer> earlier() const;
    QStringList recentLines(const QString& question) const;
    void setTranscript(std::vector<TranscriptLine> lines);
    // Cancels the running listen subscription, if any.
    QCoro::Task<> cancelListening();
    // Cancels every running answer stream.
    QCoro::Task<> cancelAnswers();
    QCoro::Task<> fail(Failure failure);
    QCoro::Task<> endListening();
    QCoro::Task<> toggleWindow();
    void publish(LiveAssistChange change) { emit(state().copyWith(std::move(change))); }

    UseCases useCases_;
    std::shared_ptr<ListeningGuard> guard_;
    std::shared_ptr<MicrophoneUse> microphone_;
    Subscription hotkeys_;
    std::optional<Subscription> listen_;
    // Raised with every new listen subscription, so a late end of an older
    // stream never clears the current one.
    quint64 listenSerial_ = 0;
    std::map<int, AnswerStream> answers_;
    quint64 answerSerial_ = 0;
    int nextId_ = 0;
    bool leaving_ = false;
    bool hotkeysOn_ = true;
    std::optional<PendingLine> pending_;
};

}  // namespace tandiq
