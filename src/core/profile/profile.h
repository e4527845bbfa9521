#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "core/skills/skill.h"
#include "core/stories/story.h"

namespace tandiq {

// The candidate's profile as read from the context documents. An empty
// profile (the default) is what readers fall back to when none can be read.
// The profile feature reads and writes it; the listening services read it
// for their glossary, so it lives with the other shared values.
struct Profile {
    std::optional<int> experienceYears;
    std::vector<Story> stories;
    std::vector<Skill> skills;
    // The résumé's file name; none exactly when no résumé was given.
    std::optional<QString> resumeName;
    QString resumeText;
    QString notes;

    bool operator==(const Profile&) const = default;
};

}  // namespace tandiq
