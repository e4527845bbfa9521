/*
 * Gives the practice screens a repository that stores nothing and answers at once. Calls that
 * return lists or the home data succeed with empty values, while calls that need a session or a
 * question fail with one common failure. registerQuietPractice() makes a single repository,
 * registers a factory for each use case over it, and then registers the screens' holders.
 */
#include "ui_support/quiet_practice.h"

#include "app/di/register_practice.h"
#include "features/practice/domain/usecases/add_improve_topic.h"
#include "features/practice/domain/usecases/add_key_skill.h"
#include "features/practice/domain/usecases/finish_practice_session.h"
#include "features/practice/domain/usecases/get_improve_topics.h"
#include "features/practice/domain/usecases/get_practice_home.h"
#include "features/practice/domain/usecases/get_practice_session.h"
#include "features/practice/domain/usecases/list_practice_sessions.h"
#include "features/practice/domain/usecases/remove_improve_topic.h"
#include "features/practice/domain/usecases/set_key_skill.h"
#include "features/practice/domain/usecases/start_practice_session.h"

namespace tandiq::testing {
namespace {

// Keeps no state and ignores its arguments, so the order of calls does not matter and one instance
// can serve all the use cases.
class QuietPracticeRepository final : public PracticeRepository {
public:
    QCoro::Task<Result<PracticeSession>> startSession(int, QStringList) override {
        co_return missing();
    }
    QCoro::Task<Result<std::vector<ImproveTopic>>> improveTopics() override {
        co_return std::vector<ImproveTopic>{};
    }
    // Succeeds but keeps nothing: after adding a topic the list returned is still empty, so a
    // screen test cannot expect to see the topic appear.
    QCoro::Task<Result<std::vector<ImproveTopic>>> addImproveTopic(QString) override {
        co_return std::vector<ImproveTopic>{};
    }
    QCoro::Task<Result<std::vector<ImproveTopic>>> removeImproveTopic(QString) override {
        co_return std::vector<ImproveTopic>{};
    }
    QCoro::Task<Result<PracticeQuestion>> nextQuestion(qint64) override { co_return missing(); }
    QCoro::Task<Result<PracticeQuestion>> submitAnswer(qint64, QString) override {
        co_return missing();
    }
    QCoro::Task<Result<PracticeQuestion>> skip(qint64) override { co_return missing(); }
    QCoro::Task<Result<PracticeSession>> finishSession(qint64) override { co_return missing(); }
    QCoro::Task<Result<std::vector<PracticeSummary>>> listSessions() override {
        co_return std::vector<PracticeSummary>{};
    }
    QCoro::Task<Result<PracticeSession>> getSession(qint64) override { co_return missing(); }
    QCoro::Task<Result<PracticeHome>> home() override { co_return PracticeHome{}; }
    QCoro::Task<Result<PracticeHome>> setKeySkill(QString, bool) override {
        co_return PracticeHome{};
    }
    QCoro::Task<Result<PracticeHome>> addKeySkill(QString) override { co_return PracticeHome{}; }

private:
    // Handed back as the value of the Result and not thrown, so callers meet it on their ordinary
    // failure path.
    static Failure missing() { return UnknownFailure(QStringLiteral("No practice here.")); }
};

// UseCase has to be constructible from the repository pointer alone. The lambda holds its own
// shared pointer, which keeps the repository alive after registerQuietPractice() has returned.
template <class UseCase>
void registerOver(ServiceLocator& locator, std::shared_ptr<PracticeRepository> repository) {
    locator.registerFactory<UseCase>(
        [repository](ServiceLocator&) { return std::make_shared<UseCase>(repository); });
}

}  // namespace

void registerQuietPractice(ServiceLocator& locator) {
    // Shared by all the factories below; each call converts it to a pointer to the
    // PracticeRepository interface.
    auto repository = std::make_shared<QuietPracticeRepository>();
    registerOver<StartPracticeSession>(locator, repository);
    registerOver<GetImproveTopics>(locator, repository);
    registerOver<AddImproveTopic>(locator, repository);
    registerOver<RemoveImproveTopic>(locator, repository);
    registerOver<FinishPracticeSession>(locator, repository);
    registerOver<ListPracticeSessions>(locator, repository);
    registerOver<GetPracticeSession>(locator, repository);
    registerOver<GetPracticeHome>(locator, repository);
    registerOver<SetKeySkill>(locator, repository);
    registerOver<AddKeySkill>(locator, repository);
    registerPracticeScreenHolders(locator);
}

}  // namespace tandiq::testing
