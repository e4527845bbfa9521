#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/error/result.h"
#include "core/topics/topic_store.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The practice engine's data side: sessions, questions, weak points, skill
// levels, key skills and topics to improve. Every operation gives a failure
// with a message for the user, or its value.
class PracticeRepository {
public:
    virtual ~PracticeRepository() = default;

    virtual QCoro::Task<Result<PracticeSession>> startSession(int minutes,
                                                              QStringList topics = {}) = 0;
    virtual QCoro::Task<Result<std::vector<ImproveTopic>>> improveTopics() = 0;
    virtual QCoro::Task<Result<std::vector<ImproveTopic>>> addImproveTopic(QString name) = 0;
    virtual QCoro::Task<Result<std::vector<ImproveTopic>>> removeImproveTopic(QString name) = 0;
    virtual QCoro::Task<Result<PracticeQuestion>> nextQuestion(qint64 sessionId) = 0;
    virtual QCoro::Task<Result<PracticeQuestion>> submitAnswer(qint64 questionId,
                                                               QString answer) = 0;
    virtual QCoro::Task<Result<PracticeQuestion>> skip(qint64 questionId) = 0;
    virtual QCoro::Task<Result<PracticeSession>> finishSession(qint64 sessionId) = 0;
    virtual QCoro::Task<Result<std::vector<PracticeSummary>>> listSessions() = 0;
    virtual QCoro::Task<Result<PracticeSession>> getSession(qint64 id) = 0;
    virtual QCoro::Task<Result<PracticeHome>> home() = 0;
    virtual QCoro::Task<Result<PracticeHome>> setKeySkill(QString name, bool key) = 0;
    virtual QCoro::Task<Result<PracticeHome>> addKeySkill(QString name) = 0;
};

}  // namespace tandiq
