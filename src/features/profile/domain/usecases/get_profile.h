#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// The candidate's profile, or the failure of reading it.
class GetProfile final : public ResultUseCase<Profile> {
public:
    explicit GetProfile(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(NoParams = {}) override { return repository_->getProfile(); }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
