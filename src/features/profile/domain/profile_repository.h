#pragma once

#include <optional>

#include <QCoroTask>

#include "core/error/result.h"
#include "features/profile/domain/profile.h"

namespace tandiq {

// The one writer of the profile's context documents and the one place that
// builds the candidate's Profile from them. Every operation gives the profile
// as stored afterwards, or a failure; nothing throws.
class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;

    // The profile of the open account's database.
    virtual QCoro::Task<Result<Profile>> getProfile() = 0;

    // Stores the text of the PDF at `path` as the new résumé and drops the
    // old résumé's skills.
    virtual QCoro::Task<Result<Profile>> uploadResume(QString path) = 0;

    // Has the AI find the stored résumé's skills and years of experience.
    virtual QCoro::Task<Result<Profile>> analyzeSkills() = 0;

    // Adds the story, or replaces the one with the same id in place.
    virtual QCoro::Task<Result<Profile>> saveStory(Story story) = 0;

    // Removes the stories with that id.
    virtual QCoro::Task<Result<Profile>> deleteStory(QString id) = 0;

    // Replaces the whole skill list.
    virtual QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) = 0;

    // Stores the years the candidate typed, or clears them when none.
    virtual QCoro::Task<Result<Profile>> saveExperienceYears(std::optional<int> years) = 0;

    // Stores the notes, trimmed.
    virtual QCoro::Task<Result<Profile>> saveNotes(QString notes) = 0;
};

}  // namespace tandiq
