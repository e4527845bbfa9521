/*
 * Puts the listing of sessions behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Every practice session, as a summary.
class ListPracticeSessions final : public ResultUseCase<std::vector<PracticeSummary>> {
public:
    explicit ListPracticeSessions(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // The order and number of summaries are the repository's; nothing is sorted or filtered here.
    QCoro::Task<Result<std::vector<PracticeSummary>>> call(NoParams = {}) override {
        return repository_->listSessions();
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
