#pragma once

#include <QCoroTask>

#include "core/error/result.h"
#include "features/profile/domain/profile.h"

namespace tandiq {

// The one place that builds the candidate's Profile from the context
// documents. Errors come back as a StorageFailure, never as an exception.
class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;

    // The profile of the open account's database.
    virtual QCoro::Task<Result<Profile>> getProfile() = 0;

    // Replaces the whole skill list; gives the profile as stored afterwards.
    virtual QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) = 0;
};

}  // namespace tandiq
