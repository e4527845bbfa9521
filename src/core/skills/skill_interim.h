#pragma once

// Interim declaration of one profile skill, as the topic rules and the
// practice engine use it; it gives way to the skills library's own.

#include <QString>
#include <optional>

namespace tandiq {

struct Skill {
    QString name;
    QString evidence;
    std::optional<QString> category;

    bool operator==(const Skill&) const = default;
};

}  // namespace tandiq
