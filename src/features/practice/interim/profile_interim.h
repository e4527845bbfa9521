#pragma once

// Interim declarations of the profile documents and the profile repository,
// as the practice engine uses them. They give way to the profile feature's own
// types when those arrive.

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/error/result.h"
#include "core/skills/skill_interim.h"

namespace tandiq {

struct Story {
    QString id;
    QString title;
    QString situation;
    QString task;
    QString action;
    QString result;

    bool operator==(const Story&) const = default;
};

struct Profile {
    std::optional<QString> resumeName;
    QString resumeText;
    QString notes;
    std::vector<Skill> skills;
    std::vector<Story> stories;
    std::optional<int> experienceYears;

    bool operator==(const Profile&) const = default;
};

class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;
    virtual QCoro::Task<Result<Profile>> getProfile() = 0;
    virtual QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) = 0;
};

// The profile's domain terms for listening and scoring. Interim: the skill
// names, trimmed, distinct by their lower-case letters and digits, at most 150.
QStringList buildGlossary(const Profile& profile);

}  // namespace tandiq
