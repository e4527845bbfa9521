#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/skills/skill.h"

namespace tandiq {

// A topic with its optional skill category.
struct TopicRef {
    std::optional<QString> category;
    QString name;

    bool operator==(const TopicRef&) const = default;
};

// The normalised key of a topic or skill name: lower-case ASCII letters,
// digits, "+" and "#" only, with common aliases and plural or ".js" endings
// folded, so "K8s" and "Kubernetes" are one topic. May be empty.
QString topicKey(const QString& text);

// The first profile skill with the same key (its category and spelling), else
// the given category and the name trimmed.
TopicRef matchTopic(const QString& name, const std::vector<Skill>& skills,
                    std::optional<QString> category = std::nullopt);

// Each topic matched against the skills, distinct by key, at most three.
std::vector<TopicRef> matchTopics(const std::vector<TopicRef>& topics,
                                  const std::vector<Skill>& skills);

}  // namespace tandiq
