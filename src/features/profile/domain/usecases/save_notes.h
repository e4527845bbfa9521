/*
 * Moves the notes unchanged to the repository, which does the trimming, and returns the
 * repository's own task; the length of the notes is not checked at this step.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Stores the candidate's notes.
class SaveNotes final : public ResultUseCase<Profile, QString> {
public:
    explicit SaveNotes(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(QString notes) override {
        return repository_->saveNotes(std::move(notes));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
