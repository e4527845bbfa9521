/*
 * Takes the same optional texts to skills and stories along two paths: directly through readSkills
 * and readStories, and wrapped in context documents that profileDocumentsOf and
 * profileFromDocuments turn into a profile. Both paths must give the same lists. Missing, empty,
 * malformed and wrongly shaped texts count as an empty list, and encoded lists must come back
 * equal.
 */
#include <gtest/gtest.h>

#include "core/profile/profile_documents.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {
namespace {

const std::vector<Skill> kSkills{{QStringLiteral("Kafka"), QString(), QStringLiteral("tools")}};
const std::vector<Story> kStories{{QStringLiteral("1"), QStringLiteral("Outage"),
                                   QStringLiteral("s"), QString(), QString(), QString()}};

struct ReadCase {
    const char* name;
    std::optional<QString> skills;
    std::optional<QString> stories;
    std::vector<Skill> expectedSkills;
    std::vector<Story> expectedStories;
};

// The kind fills both of the first two fields and the time is fixed at the epoch, since the cases
// differ only in kind and content.
ContextDocument document(const char16_t* kind, const QString& content) {
    return ContextDocument{documentKind(kind), documentKind(kind), content,
                           QDateTime::fromSecsSinceEpoch(0)};
}

// A skills or stories document reads as what it holds, or as nothing when
// it is missing or damaged; the profile reads them so.
TEST(ProfileDocumentsTest, SkillsAndStoriesReadAsTheyAreOrAsNone) {
    const ReadCase cases[] = {
        {"missing", std::nullopt, std::nullopt, {}, {}},
        {"empty", QString(), QString(), {}, {}},
        {"not JSON", QStringLiteral("no json here"), QStringLiteral("{not a list"), {}, {}},
        {"another shape", QStringLiteral(R"({"skills":[]})"), QStringLiteral(R"({"a":1})"), {}, {}},
        {"readable", encodeSkills(kSkills), encodeStories(kStories), kSkills, kStories},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(readSkills(c.skills), c.expectedSkills) << c.name;
        EXPECT_EQ(readStories(c.stories), c.expectedStories) << c.name;

        std::vector<ContextDocument> documents;
        // A missing text adds no document at all, while an empty one adds a document with empty
        // content, so the two cases reach the same empty list by different routes.
        if (c.skills) {
            documents.push_back(document(kSkillsDocument, *c.skills));
        }
        if (c.stories) {
            documents.push_back(document(kStoriesDocument, *c.stories));
        }
        const Profile profile = profileFromDocuments(profileDocumentsOf(documents));
        EXPECT_EQ(profile.skills, c.expectedSkills) << c.name;
        EXPECT_EQ(profile.stories, c.expectedStories) << c.name;
    }
}

}  // namespace
}  // namespace tandiq
