#pragma once

#include <memory>

#include "core/database/app_database.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Builds the profile from the open account's context documents.
class ProfileRepositoryImpl : public ProfileRepository {
public:
    explicit ProfileRepositoryImpl(std::shared_ptr<AppDatabase> database);

    QCoro::Task<Result<Profile>> getProfile() override;
    QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) override;

private:
    std::shared_ptr<AppDatabase> database_;
};

}  // namespace tandiq
