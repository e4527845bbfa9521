#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

// Adds a key skill by its name; gives the home after.
class AddKeySkill final : public ResultUseCase<PracticeHome, QString> {
public:
    explicit AddKeySkill(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PracticeHome>> call(QString name) override {
        return repository_->addKeySkill(std::move(name));
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
