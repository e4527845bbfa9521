/*
 * Puts the reading of the practice home behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// What the practice home shows.
class GetPracticeHome final : public ResultUseCase<PracticeHome> {
public:
    explicit GetPracticeHome(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // Nothing is cached, so each call asks the repository again.
    QCoro::Task<Result<PracticeHome>> call(NoParams = {}) override { return repository_->home(); }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
