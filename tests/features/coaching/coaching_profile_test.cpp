#include <gtest/gtest.h>

#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/coaching/data/coaching_profile.h"

namespace tandiq::test {
namespace {

ContextDocument storedDocument(const char16_t* kind, const QString& content) {
    return ContextDocument{documentKind(kind), documentKind(kind), content,
                           QDateTime::fromSecsSinceEpoch(0)};
}

// The reviewer reads the skills and the stories as the profile reads them: a
// damaged document leaves its section out, the others stay.
TEST(CoachingProfile, ADamagedDocumentLeavesOnlyItsSectionOut) {
    const QString skills =
        encodeSkills({{QStringLiteral("Kubernetes"), QString(), QStringLiteral("tools")}});
    const QString stories =
        encodeStories({{QStringLiteral("1"), QStringLiteral("Outage"),
                        QStringLiteral("Paged at night"), QString(), QString(), QString()}});
    const QString damaged = QStringLiteral("{not a list");
    struct Case {
        const char* name;
        QString skills;
        QString stories;
        QString expected;
    };
    const Case cases[] = {
        {"both readable", skills, stories,
         "Skills:\n- tools: Kubernetes\n\nMy stories:\n* Outage\n  S: Paged at night"},
        {"damaged stories", skills, damaged, "Skills:\n- tools: Kubernetes"},
        {"damaged skills", damaged, stories, "My stories:\n* Outage\n  S: Paged at night"},
    };
    for (const Case& c : cases) {
        const ProfileDocuments documents =
            profileDocumentsOf({storedDocument(kSkillsDocument, c.skills),
                                storedDocument(kStoriesDocument, c.stories)});
        // The glossary follows the sections; only they are compared.
        EXPECT_EQ(coachingProfile(documents).section(QStringLiteral("\n\nGlossary: "), 0, 0),
                  c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace tandiq::test
