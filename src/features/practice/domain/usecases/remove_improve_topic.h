/*
 * Puts the removal of an improvement topic behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Removes a topic to improve; gives the topics after.
class RemoveImproveTopic final : public ResultUseCase<std::vector<ImproveTopic>, QString> {
public:
    explicit RemoveImproveTopic(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // The topic is identified by its name alone, which is handed on exactly as given.
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(QString name) override {
        return repository_->removeImproveTopic(std::move(name));
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
