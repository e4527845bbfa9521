#pragma once

#include <QDateTime>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/async/clock.h"
#include "core/async/shared_completion.h"
#include "core/database/app_database.h"
#include "core/error/result.h"
#include "core/services/llm/llm_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "core/skills/skill.h"
#include "core/topics/topic_store.h"
#include "features/coaching/data/recording_audio.h"
#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// What the coaching job works with.
struct CoachingServices {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<SpeechToTextService> speechToText;
    std::shared_ptr<LlmService> llm;
    std::shared_ptr<VoiceProfile> voiceProfile;
    std::shared_ptr<Sleeper> sleeper;
    // The longest rate-limit wait an AI request accepts.
    std::chrono::milliseconds waitLimit{std::chrono::seconds(60)};
};

// One run of one session's coaching job: a status machine on the session's
// coach_status, each phase writing its status before it starts, so that a
// run stopped anywhere resumes from what is stored. A cancelled run ends at
// its next step having written nothing more; every database step also checks
// that the account's database is still the one the run began in.
class CoachingJob final : public std::enable_shared_from_this<CoachingJob> {
public:
    static Stream<Result<CoachingProgress>> start(CoachingServices services, qint64 sessionId);

private:
    // Thrown where the run stops without a word: cancelled, or the account's
    // database changed under it, or another run got ahead of it.
    struct Stopped : std::runtime_error {
        Stopped() : std::runtime_error("coaching stopped") {}
    };

    CoachingJob(CoachingServices services, qint64 sessionId);

    static QCoro::Task<> runAll(std::shared_ptr<CoachingJob> self);
    QCoro::Task<> onCancel();
    QCoro::Task<> run();
    QCoro::Task<std::optional<std::vector<SpokenLine>>> transcribe(QString path,
                                                                   QDateTime micStartedAt,
                                                                   std::optional<VoiceMatch> voice);
    QCoro::Task<> saveSpoken(std::vector<SpokenLine> lines, QString recordingPath);
    QCoro::Task<> reviewAnswers(InterviewSession session);
    // Reviews the answers from `first` on that fit one request and stores
    // them; gives how many it reviewed.
    QCoro::Task<int> reviewBatch(const std::vector<AnswerPair>& pairs, int first,
                                 const QString& profile, QDateTime attemptsAt);
    // The session's score and fixes from every stored review; ends the job.
    QCoro::Task<> summarizeReviews();
    QCoro::Task<QString> ask(QString task, QString context);
    // The profile's skills as stored now; none when they cannot be read.
    QCoro::Task<std::vector<Skill>> skills();
    // Stores answers from position `first` on with their reviews and topics.
    QCoro::Task<> storeReviews(int first, std::vector<AnswerPair> answers,
                               std::vector<std::optional<AnswerCoaching>> reviews,
                               std::vector<TopicAttempt> attempts);
    QCoro::Task<> setStatus(CoachStatus status);

    // A database job, sent only while the run goes on in its own database.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, DatabaseSession&>> step(F job) {
        stopIfCancelled();
        return in_.database->run(std::move(job));
    }
    void stopIfCancelled() const;
    void report(CoachingProgress progress);

    CoachingServices in_;
    qint64 sessionId_;
    DatabaseGeneration generation_;
    StreamController<Result<CoachingProgress>> out_;
    bool cancelled_ = false;
    std::shared_ptr<RecordingAudio> audio_;
    Subscription transcription_;
    std::optional<SharedCompletion> transcribing_;
};

}  // namespace tandiq
