#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// Has the AI write the session's call notes, stores and gives them.
class SummarizeSession final : public ResultUseCase<QString, qint64> {
public:
    explicit SummarizeSession(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(qint64 id) override { return repository_->summarize(id); }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

}  // namespace tandiq
