#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// Removes a session with its transcript, Q&A rows and reviews.
class DeleteSession final : public ResultUseCase<Unit, qint64> {
public:
    explicit DeleteSession(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Unit>> call(qint64 id) override { return repository_->deleteSession(id); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

}  // namespace tandiq
