/*
 * Wraps each operation of the practice repository in its own small class, so a caller can depend
 * on one action instead of the whole interface. The shared base template holds the repository, and
 * each derived class overrides call to pass its parameters on. An operation with several inputs
 * takes them as one parameter struct, because call accepts a single argument. The repository's
 * task is handed back as it is: nothing is awaited, checked or translated on the way.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// The practice use cases: each holds the repository and forwards one
// operation to it, unchanged.
template <class Output, class Params = NoParams>
class PracticeUseCase : public UseCase<Output, Params> {
public:
    // Derived classes inherit this constructor through their using declarations, so each is built
    // from a shared repository and none can be made without one.
    explicit PracticeUseCase(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

protected:
    // Dereferences without a check, so the pointer given to the constructor must not be null. The
    // method is const, yet the reference is not, since constness does not pass through the
    // pointer.
    PracticeRepository& repository() const { return *repository_; }

private:
    // Shared ownership keeps the repository alive as long as the use case, but a returned task
    // gets no share of it from here.
    std::shared_ptr<PracticeRepository> repository_;
};

// The defaults, 0 minutes and no topics, are forwarded like other values; no range is checked at
// this level.
struct StartPracticeParams {
    int minutes = 0;
    QStringList topics{};
};

class StartPracticeSession
    : public PracticeUseCase<QCoro::Task<Result<PracticeSession>>, StartPracticeParams> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeSession>> call(StartPracticeParams params) override {
        // Only the topics are moved from, so the order in which the two arguments are evaluated
        // does not matter.
        return repository().startSession(params.minutes, std::move(params.topics));
    }
};

// Leaving out Params selects NoParams, so call still takes an argument, an empty one.
class GetImproveTopics : public PracticeUseCase<QCoro::Task<Result<std::vector<ImproveTopic>>>> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(NoParams) override {
        return repository().improveTopics();
    }
};

class AddImproveTopic
    : public PracticeUseCase<QCoro::Task<Result<std::vector<ImproveTopic>>>, QString> {
public:
    using PracticeUseCase::PracticeUseCase;
    // Taking the name by value lets it be moved on to the repository without another copy.
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(QString name) override {
        return repository().addImproveTopic(std::move(name));
    }
};

class RemoveImproveTopic
    : public PracticeUseCase<QCoro::Task<Result<std::vector<ImproveTopic>>>, QString> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(QString name) override {
        return repository().removeImproveTopic(std::move(name));
    }
};

// Takes a session id, while skipping takes a question id. Both are qint64, so the compiler cannot
// catch a mix-up.
class NextPracticeQuestion : public PracticeUseCase<QCoro::Task<Result<PracticeQuestion>>, qint64> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeQuestion>> call(qint64 sessionId) override {
        return repository().nextQuestion(sessionId);
    }
};

// Joins the answer to its question; an empty answer is passed on unchanged.
struct SubmitAnswerParams {
    qint64 questionId = 0;
    QString answer{};
};

class SubmitPracticeAnswer
    : public PracticeUseCase<QCoro::Task<Result<PracticeQuestion>>, SubmitAnswerParams> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeQuestion>> call(SubmitAnswerParams params) override {
        return repository().submitAnswer(params.questionId, std::move(params.answer));
    }
};

// Keyed by the question, not the session, and gives back a question as its result.
class SkipPracticeQuestion : public PracticeUseCase<QCoro::Task<Result<PracticeQuestion>>, qint64> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeQuestion>> call(qint64 questionId) override {
        return repository().skip(questionId);
    }
};

// The result is the whole session, so a caller has its report field without a second request.
class FinishPracticeSession : public PracticeUseCase<QCoro::Task<Result<PracticeSession>>, qint64> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeSession>> call(qint64 sessionId) override {
        return repository().finishSession(sessionId);
    }
};

// Gives summaries, which carry no questions; GetPracticeSession fetches a full session by its id.
class ListPracticeSessions
    : public PracticeUseCase<QCoro::Task<Result<std::vector<PracticeSummary>>>> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<std::vector<PracticeSummary>>> call(NoParams) override {
        return repository().listSessions();
    }
};

class GetPracticeSession : public PracticeUseCase<QCoro::Task<Result<PracticeSession>>, qint64> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeSession>> call(qint64 id) override {
        return repository().getSession(id);
    }
};

class GetPracticeHome : public PracticeUseCase<QCoro::Task<Result<PracticeHome>>> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeHome>> call(NoParams) override { return repository().home(); }
};

// `key` carries the wanted state, so one operation serves both marking and unmarking.
struct SetKeySkillParams {
    QString name{};
    bool key = false;
};

class SetKeySkill : public PracticeUseCase<QCoro::Task<Result<PracticeHome>>, SetKeySkillParams> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeHome>> call(SetKeySkillParams params) override {
        return repository().setKeySkill(std::move(params.name), params.key);
    }
};

// Needs only a name, unlike SetKeySkill, and likewise gives a PracticeHome as its result.
class AddKeySkill : public PracticeUseCase<QCoro::Task<Result<PracticeHome>>, QString> {
public:
    using PracticeUseCase::PracticeUseCase;
    QCoro::Task<Result<PracticeHome>> call(QString name) override {
        return repository().addKeySkill(std::move(name));
    }
};

}  // namespace tandiq
