/*
 * Puts the reading of the improvement topics behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// The topics the candidate chose to improve.
class GetImproveTopics final : public ResultUseCase<std::vector<ImproveTopic>> {
public:
    explicit GetImproveTopics(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // The default argument allows a plain call() on this type; default arguments follow the static
    // type, not the override.
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(NoParams = {}) override {
        return repository_->improveTopics();
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
