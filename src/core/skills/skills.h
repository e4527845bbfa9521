#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "core/error/format_exception.h"
#include "core/skills/skill.h"

// The skills document ({"skills":[{"name","evidence","category"}...]}) and the
// ways the application groups and describes skills.
namespace tandiq {

// Skills grouped by category key, groups in display order.
using SkillGroups = std::vector<std::pair<QString, std::vector<Skill>>>;

// Reads a skills document, or an AI reply that contains one. Throws
// FormatException: "No JSON in the skills reply", "No \"skills\" list",
// "Empty skills list", or the JSON reader's message.
std::vector<Skill> parseSkills(const QString& text);

// The skills document of the skills, compact JSON.
QString encodeSkills(const std::vector<Skill>& skills);

// Groups by category ("other" for none): the known keys in their fixed order,
// then every other key in text order; skills keep their order in a group.
SkillGroups groupSkills(const std::vector<Skill>& skills);

// One line per group: "- <key>: <name>, <name>".
QString describeSkills(const std::vector<Skill>& skills);

// The "experienceYears" of an AI reply, rounded, when it is from 0 to 60.
std::optional<int> parseExperienceYears(const QString& text);

// The rank of a category key: 0 to 6 for the known keys, 7 for any other.
int skillCategoryRank(const QString& key);

// What the screens call a category key.
QString skillCategoryLabel(const QString& key);

}  // namespace tandiq
