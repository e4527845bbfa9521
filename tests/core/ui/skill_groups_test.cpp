#include "core/ui/skill_groups.h"

#include <gtest/gtest.h>

#include "core/l10n/app_localizations_en.h"

namespace tandiq {
namespace {

QStringList categoriesOf(const QList<SkillGroup>& groups) {
    QStringList out;
    for (const auto& group : groups)
        out << group.category;
    return out;
}

TEST(SkillGroups, KnownCategoriesFirstThenOthersInTextOrder) {
    const QList<ChipSkill> skills = {
        {"Terraform", "", "cloud"}, {"Go", "5 years", "technical"}, {"Kindness", "", ""},
        {"Docker", "", "tools"},    {"PMP", "", "certification"},   {"Rust", "", "technical"},
        {"Zeal", "", "zen"},        {"Banking", "", "domain"},      {"Excel", "", "other"},
        {"Lead", "", "management"}, {"SQL", "", "analytical"},      {"Talk", "", "soft"},
    };
    const auto groups = groupSkillsForChips(skills);
    EXPECT_EQ(categoriesOf(groups),
              (QStringList{"technical", "tools", "certification", "domain", "management",
                           "analytical", "soft", "cloud", "other", "zen"}));
    // Inside a group the skills keep their order; no category goes to "other".
    ASSERT_EQ(groups[0].skills.size(), 2);
    EXPECT_EQ(groups[0].skills[0].name, "Go");
    EXPECT_EQ(groups[0].skills[1].name, "Rust");
    const auto& other = groups[8];
    ASSERT_EQ(other.skills.size(), 2);
    EXPECT_EQ(other.skills[0].name, "Kindness");
    EXPECT_EQ(other.skills[1].name, "Excel");
}

TEST(SkillGroups, TechnicalUnknownAndOther) {
    const auto groups = groupSkillsForChips(
        {{"Other thing", "", "other"}, {"AWS", "", "cloud"}, {"C++", "", "technical"}});
    EXPECT_EQ(categoriesOf(groups), (QStringList{"technical", "cloud", "other"}));
    EXPECT_TRUE(groupSkillsForChips({}).isEmpty());
}

TEST(SkillGroups, LabelsOfKnownAndUnknownCategories) {
    const AppLocalizationsEn texts;
    const struct {
        const char* category;
        const char* label;
    } cases[] = {
        {"technical", "Technical"},
        {"tools", "Tools and platforms"},
        {"certification", "Certifications"},
        {"domain", "Domain and functional"},
        {"management", "Management and leadership"},
        {"analytical", "Analytical"},
        {"soft", "Soft skills"},
        {"other", "Other"},
        {"cloud", "Cloud"},
        {"eU policy", "EU policy"},
        {"x", "X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skillCategoryLabel(c.category, texts), c.label) << c.category;
    }
}

}  // namespace
}  // namespace tandiq
