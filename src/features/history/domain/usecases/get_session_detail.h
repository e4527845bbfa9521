/*
 * Adapts the repository's getSession to the ResultUseCase interface: the session's id is the
 * parameter, and the repository's result, success or failure, is handed on unchanged.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// One session with its transcript and answers.
class GetSessionDetail final : public ResultUseCase<SessionDetail, qint64> {
public:
    explicit GetSessionDetail(std::shared_ptr<SessionHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<SessionDetail>> call(qint64 id) override {
        return repository_->getSession(id);
    }

private:
    std::shared_ptr<SessionHistoryRepository> repository_;
};

}  // namespace tandiq
