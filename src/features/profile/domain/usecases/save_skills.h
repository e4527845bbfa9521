/*
 * Hands a complete skill list to the repository; the cubit adds, removes and restores skills
 * through this one call, sending the whole edited list rather than a single change.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Replaces the profile's skill list.
class SaveSkills final : public ResultUseCase<Profile, std::vector<Skill>> {
public:
    explicit SaveSkills(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(std::vector<Skill> skills) override {
        return repository_->saveSkills(std::move(skills));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
