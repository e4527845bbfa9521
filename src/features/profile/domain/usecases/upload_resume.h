#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Stores the résumé PDF at the chosen path as the profile's résumé.
class UploadResume final : public ResultUseCase<Profile, QString> {
public:
    explicit UploadResume(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(QString path) override {
        return repository_->uploadResume(std::move(path));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
