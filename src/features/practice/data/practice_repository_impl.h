#pragma once

#include <memory>

#include "core/ai/ai_json.h"
#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "core/error/format_exception.h"
#include "core/glossary/glossary.h"
#include "core/profile/profile_store.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/practice/domain/practice_random.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// The practice engine's data side over the account's database, the AI
// endpoint and the profile. No operation is serialised with another.
class PracticeRepositoryImpl : public PracticeRepository {
public:
    PracticeRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<LlmService> llm,
                           std::shared_ptr<ProfileStore> profiles,
                           std::shared_ptr<PracticeRandom> random,
                           std::shared_ptr<const Clock> clock, std::shared_ptr<Sleeper> sleeper);

    QCoro::Task<Result<PracticeSession>> startSession(int minutes, QStringList topics) override;
    QCoro::Task<Result<std::vector<ImproveTopic>>> improveTopics() override;
    QCoro::Task<Result<std::vector<ImproveTopic>>> addImproveTopic(QString name) override;
    QCoro::Task<Result<std::vector<ImproveTopic>>> removeImproveTopic(QString name) override;
    QCoro::Task<Result<PracticeQuestion>> nextQuestion(qint64 sessionId) override;
    QCoro::Task<Result<PracticeQuestion>> submitAnswer(qint64 questionId, QString answer) override;
    QCoro::Task<Result<PracticeQuestion>> skip(qint64 questionId) override;
    QCoro::Task<Result<PracticeSession>> finishSession(qint64 sessionId) override;
    QCoro::Task<Result<std::vector<PracticeSummary>>> listSessions() override;
    QCoro::Task<Result<PracticeSession>> getSession(qint64 id) override;
    QCoro::Task<Result<PracticeHome>> home() override;
    QCoro::Task<Result<PracticeHome>> setKeySkill(QString name, bool key) override;
    QCoro::Task<Result<PracticeHome>> addKeySkill(QString name) override;

private:
    // Operation bodies (questions, scoring, home): they throw, the guard maps.
    QCoro::Task<PracticeSession> doStartSession(int minutes, QStringList topics);
    QCoro::Task<PracticeQuestion> doNextQuestion(qint64 sessionId);
    QCoro::Task<PracticeQuestion> doSubmitAnswer(qint64 questionId, QString answer);
    QCoro::Task<PracticeQuestion> doSkip(qint64 questionId);
    QCoro::Task<PracticeSession> doFinishSession(qint64 sessionId);
    QCoro::Task<std::vector<PracticeSummary>> doListSessions();
    QCoro::Task<PracticeSession> doGetSession(qint64 id);
    QCoro::Task<PracticeHome> doHome();
    QCoro::Task<PracticeHome> doSetKeySkill(QString name, bool key);
    QCoro::Task<PracticeHome> doAddKeySkill(QString name);
    QCoro::Task<std::vector<ImproveTopic>> doAddImproveTopic(QString name);
    QCoro::Task<std::vector<ImproveTopic>> doRemoveImproveTopic(QString name);
    QCoro::Task<std::vector<ImproveTopic>> doImproveTopics();

    // The day's report of a finished session's scored questions, written by
    // the AI (none asked for when nothing was scored).
    QCoro::Task<DailyReport> writeReport(std::vector<PracticeQuestion> scored,
                                         QStringList technical, std::map<QString, int> levels);
    // The profile; a failure to read it is the user's refusal with its message.
    QCoro::Task<Profile> profile();
    // One AI task with the rate-limit retry; `context` is made for each attempt.
    QCoro::Task<QString> askAi(QString task, std::function<QString()> context);
    QCoro::Task<> saveKeySkills(QStringList names);
    QDateTime now() const;

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<LlmService> llm_;
    std::shared_ptr<ProfileStore> profiles_;
    std::shared_ptr<PracticeRandom> random_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<Sleeper> sleeper_;
};

}  // namespace tandiq
