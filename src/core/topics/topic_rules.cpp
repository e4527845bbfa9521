/*
 * Folds topic names into comparison keys and uses those keys to tie topics to the profile's
 * skills. Raw text goes through topicKey, matchTopic compares the result with the key of each
 * skill in turn, and matchTopics runs that over a list while dropping blanks and repeats. Keys
 * serve for comparing; what comes out are names and categories.
 */
#include "core/topics/topic_rules.h"

#include <map>
#include <set>

namespace tandiq {

namespace {

const std::map<QString, QString>& aliases() {
    static const std::map<QString, QString> table{
        {QStringLiteral("golang"), QStringLiteral("go")},
        {QStringLiteral("k8s"), QStringLiteral("kubernetes")},
        {QStringLiteral("postgresql"), QStringLiteral("postgres")},
        {QStringLiteral("js"), QStringLiteral("javascript")},
        {QStringLiteral("ts"), QStringLiteral("typescript")},
        {QStringLiteral("ml"), QStringLiteral("machinelearning")},
        {QStringLiteral("ai"), QStringLiteral("artificialintelligence")},
    };
    return table;
}

bool keptInKey(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' || u == u'#';
}

}  // namespace

QString topicKey(const QString& text) {
    QString key;
    for (const QChar c : text.toLower()) {
        if (keptInKey(c)) {
            key.append(c);
        }
    }
    // Aliases are looked up before the endings are cut, so "K8s" becomes "kubernetes" and then,
    // like the full name, "kubernete".
    if (const auto alias = aliases().find(key); alias != aliases().end()) {
        key = alias->second;
    }
    // The length check keeps short names whole; "Node.js" arrives here as "nodejs" and leaves as
    // "node".
    if (key.size() >= 5 && key.endsWith(QStringLiteral("js"))) {
        key.chop(2);
    }
    // A double s stays, so "Express.js" ends as "express".
    if (key.size() >= 5 && key.endsWith(QLatin1Char('s')) && !key.endsWith(QStringLiteral("ss"))) {
        key.chop(1);
    }
    return key;
}

TopicRef matchTopic(const QString& name, const std::vector<Skill>& skills,
                    std::optional<QString> category) {
    const QString key = topicKey(name);
    for (const Skill& skill : skills) {
        if (topicKey(skill.name) == key) {
            return TopicRef{skill.category, skill.name};
        }
    }
    return TopicRef{std::move(category), name.trimmed()};
}

std::vector<TopicRef> matchTopics(const std::vector<TopicRef>& topics,
                                  const std::vector<Skill>& skills) {
    std::vector<TopicRef> matched;
    std::set<QString> keys;
    for (const TopicRef& topic : topics) {
        // Only kept topics count towards the three; blanks and duplicates take no place.
        if (matched.size() == 3) {
            break;
        }
        if (topicKey(topic.name).isEmpty()) {
            continue;
        }
        TopicRef match = matchTopic(topic.name, skills, topic.category);
        if (keys.insert(topicKey(match.name)).second) {
            matched.push_back(std::move(match));
        }
    }
    return matched;
}

}  // namespace tandiq
