/*
 * Moves the story's id on to the repository and hands back the repository's own task, so the
 * caller gets the profile as stored after the removal, or the failure.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Removes the story with the given id.
class DeleteStory final : public ResultUseCase<Profile, QString> {
public:
    explicit DeleteStory(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(QString id) override {
        return repository_->deleteStory(std::move(id));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
