/*
 * Pins the text rules that decide when two topic names mean the same thing. A name is reduced to a
 * key, a skill with an equal key lends its spelling and category, and a list is matched in order
 * with empty and repeated keys left out. The functions depend on their arguments alone, so no
 * fixture is needed.
 */
#include <gmock/gmock.h>

#include "core/topics/topic_rules.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;

TEST(TopicKeyTest, NormalisesNamesAliasesAndEndings) {
    // Keys serve for comparison, so "kubernete" is fine as long as "K8s" and "Kubernetes" both
    // reach it. A final "s" is dropped, but not from "process" or the short "apis". Letters
    // outside ASCII vanish instead of being folded: "Café-Äpfel" loses é, the hyphen and Ä, which
    // leaves "cafpfel".
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Node.js", "node"},
        {"nodejs", "node"},
        {"Vue.js", "vue"},
        {"Next.js", "next"},
        {"K8s", "kubernete"},
        {"Kubernetes", "kubernete"},
        {"PostgreSQL", "postgre"},
        {"Postgres", "postgre"},
        {"JS", "javascript"},
        {"JavaScript", "javascript"},
        {"TS", "typescript"},
        {"Golang", "go"},
        {"ML", "machinelearning"},
        {"AI", "artificialintelligence"},
        {"APIs", "apis"},
        {"Microservices", "microservice"},
        {"Process", "process"},
        {"C++", "c++"},
        {"C#", "c#"},
        {"  Spring Boot 3 ", "springboot3"},
        {"Café-Äpfel", "cafpfel"},
        {"…", ""},
        {"", ""},
        // Only the length at each step counts: "ajs" keeps its ending.
        {"a.js", "ajs"},
        {"Express.js", "express"},
    };
    for (const auto& [name, key] : cases) {
        // Names and keys are decoded as UTF-8 because some cases hold characters outside ASCII.
        // Streaming the name shows which case failed.
        EXPECT_EQ(topicKey(QString::fromUtf8(name)), QString::fromUtf8(key)) << name;
    }
}

const std::vector<Skill> kSkills{
    Skill{QStringLiteral("React"), QString(), QStringLiteral("technical")},
    Skill{QStringLiteral("Kubernetes"), QString(), QStringLiteral("tools")},
    Skill{QStringLiteral("Leadership"), QString(), std::nullopt},
};

// The skill's category wins over the given one, even when the skill has none: "leadership" with
// "soft" comes back without a category.
TEST(MatchTopicTest, TakesTheSkillsSpellingAndCategory) {
    EXPECT_EQ(matchTopic(QStringLiteral("react"), kSkills),
              (TopicRef{QStringLiteral("technical"), QStringLiteral("React")}));
    EXPECT_EQ(matchTopic(QStringLiteral("K8s"), kSkills, QStringLiteral("domain")),
              (TopicRef{QStringLiteral("tools"), QStringLiteral("Kubernetes")}));
    EXPECT_EQ(matchTopic(QStringLiteral("leadership"), kSkills, QStringLiteral("soft")),
              (TopicRef{std::nullopt, QStringLiteral("Leadership")}));
}

TEST(MatchTopicTest, WithoutAMatchKeepsTheGivenCategoryAndTheTrimmedName) {
    EXPECT_EQ(matchTopic(QStringLiteral("  System design "), kSkills, QStringLiteral("domain")),
              (TopicRef{QStringLiteral("domain"), QStringLiteral("System design")}));
    EXPECT_EQ(matchTopic(QStringLiteral("Caching"), {}),
              (TopicRef{std::nullopt, QStringLiteral("Caching")}));
}

TEST(MatchTopicsTest, KeepsThreeDistinctKeysAndSkipsEmptyOnes) {
    // Five entries give two results: the first two share the key "kubernete", "!!!" has an empty
    // key, and the last two differ only in case and a trailing space.
    const std::vector<TopicRef> twoKeys{{std::nullopt, QStringLiteral("K8s")},
                                        {std::nullopt, QStringLiteral("Kubernetes")},
                                        {std::nullopt, QStringLiteral("!!!")},
                                        {std::nullopt, QStringLiteral("react")},
                                        {std::nullopt, QStringLiteral("React ")}};
    EXPECT_THAT(matchTopics(twoKeys, kSkills),
                ElementsAre(TopicRef{QStringLiteral("tools"), QStringLiteral("Kubernetes")},
                            TopicRef{QStringLiteral("technical"), QStringLiteral("React")}));

    // Five distinct keys: the first three stay in their order, and SQL and Kafka fall off.
    const std::vector<TopicRef> fiveKeys{{QStringLiteral("domain"), QStringLiteral("Caching")},
                                         {std::nullopt, QStringLiteral("Go")},
                                         {std::nullopt, QStringLiteral("Rust")},
                                         {std::nullopt, QStringLiteral("SQL")},
                                         {std::nullopt, QStringLiteral("Kafka")}};
    EXPECT_THAT(matchTopics(fiveKeys, {}),
                ElementsAre(TopicRef{QStringLiteral("domain"), QStringLiteral("Caching")},
                            TopicRef{std::nullopt, QStringLiteral("Go")},
                            TopicRef{std::nullopt, QStringLiteral("Rust")}));
}

}  // namespace
}  // namespace tandiq::test
