/*
 * Exercises the use case base types with two small implementations over one in-memory repository
 * that counts its calls. Greet works asynchronously and either refuses a blank name itself or
 * forwards it, while CountGreetings reads the counter directly without a task. The tests hand both
 * the same shared repository, so a call made through one shows in the count read through the
 * other.
 */
#include "core/usecase/use_case.h"

#include <memory>

#include <gtest/gtest.h>
#include <QString>

#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;

// A repository as the use cases see it.
class GreetingRepository {
public:
    QCoro::Task<Result<QString>> greet(QString name) {
        ++calls;
        co_return QStringLiteral("Hello, ") + name;
    }
    int calls = 0;
};

// A use case that checks its input before forwarding.
class Greet : public ResultUseCase<QString, QString> {
public:
    explicit Greet(std::shared_ptr<GreetingRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString name) override {
        // Trimming serves only the check: two spaces are refused, but "  Ada" is forwarded with
        // its spaces kept.
        if (name.trimmed().isEmpty()) {
            co_return ValidationFailure("Enter a name.");
        }
        co_return co_await repository_->greet(name);
    }

private:
    std::shared_ptr<GreetingRepository> repository_;
};

// An operation that cannot fail returns a plain value.
class CountGreetings : public UseCase<int> {
public:
    explicit CountGreetings(std::shared_ptr<GreetingRepository> repository)
        : repository_(std::move(repository)) {}
    int call(NoParams) override { return repository_->calls; }

private:
    std::shared_ptr<GreetingRepository> repository_;
};

TEST(UseCaseTest, ForwardsToItsRepository) {
    auto repository = std::make_shared<GreetingRepository>();
    Greet greet(repository);
    EXPECT_EQ(runTask(greet(QStringLiteral("Ada"))).value(), QString("Hello, Ada"));
    // Gives 1 only because the greeting above has already run to its end on this same repository.
    EXPECT_EQ(CountGreetings(repository)(NoParams{}), 1);
}

TEST(UseCaseTest, RefusedInputNeverReachesTheRepository) {
    auto repository = std::make_shared<GreetingRepository>();
    Greet greet(repository);
    const Result<QString> result = runTask(greet.call(QStringLiteral("  ")));
    EXPECT_EQ(result.failure(), Failure(ValidationFailure("Enter a name.")));
    EXPECT_EQ(repository->calls, 0);
}

}  // namespace
}  // namespace tandiq
