#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Stores the years of experience the candidate typed, or clears them.
class SaveExperienceYears final : public ResultUseCase<Profile, std::optional<int>> {
public:
    explicit SaveExperienceYears(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(std::optional<int> years) override {
        return repository_->saveExperienceYears(years);
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
