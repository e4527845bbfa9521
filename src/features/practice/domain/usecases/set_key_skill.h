#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

struct SetKeySkillParams {
    QString name{};
    bool key = false;
};

// Marks a skill as key or not; gives the home after.
class SetKeySkill final : public ResultUseCase<PracticeHome, SetKeySkillParams> {
public:
    explicit SetKeySkill(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PracticeHome>> call(SetKeySkillParams params) override {
        return repository_->setKeySkill(std::move(params.name), params.key);
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
