/*
 * Puts the adding of an improvement topic behind a single call that forwards to the repository.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Adds a topic to improve; gives the topics after.
class AddImproveTopic final : public ResultUseCase<std::vector<ImproveTopic>, QString> {
public:
    // The pointer must not be null, as call uses it unchecked.
    explicit AddImproveTopic(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    // The name is passed on as given, with no trimming or duplicate check here.
    QCoro::Task<Result<std::vector<ImproveTopic>>> call(QString name) override {
        return repository_->addImproveTopic(std::move(name));
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
