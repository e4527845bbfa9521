#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Has the AI find the stored résumé's skills and years of experience.
class AnalyzeResumeSkills final : public ResultUseCase<Profile> {
public:
    explicit AnalyzeResumeSkills(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(NoParams = {}) override {
        return repository_->analyzeSkills();
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
