#pragma once

#include <optional>

#include <QString>

namespace tandiq {

// One skill of the candidate's profile.
struct Skill {
    QString name;
    // What supports the skill, as the résumé analysis found it; "" when none.
    QString evidence;
    // A lower-case category key ("technical", "tools", ...); none when the
    // skill has no category.
    std::optional<QString> category;

    bool operator==(const Skill&) const = default;
};

}  // namespace tandiq
