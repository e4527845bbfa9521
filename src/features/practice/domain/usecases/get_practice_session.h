/*
 * Puts the fetching of one session by its id behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// One stored practice session.
class GetPracticeSession final : public ResultUseCase<PracticeSession, qint64> {
public:
    explicit GetPracticeSession(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // An id is passed on unchecked, and the outcome is whatever Result the repository gives.
    QCoro::Task<Result<PracticeSession>> call(qint64 id) override {
        return repository_->getSession(id);
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
