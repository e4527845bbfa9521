/*
 * Adapts the repository's getSessions to the ResultUseCase interface for a use case that needs no
 * input.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// Every stored session, newest first.
class GetSessions final : public ResultUseCase<std::vector<SessionSummary>> {
public:
    explicit GetSessions(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    // The default argument lets HistoryCubit::load() write call() with nothing in the parentheses.
    QCoro::Task<Result<std::vector<SessionSummary>>> call(NoParams = {}) override {
        return repository_->getSessions();
    }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

}  // namespace tandiq
