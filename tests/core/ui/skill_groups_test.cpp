/*
 * Checks how skills are grouped by category, how categories are labelled, and how SkillGroupsModel
 * turns the groups into rows that each hold a SkillList. The grouping and label tests call plain
 * functions with fixed input. The model test is one long sequence in which each setSkills call
 * builds on the rows and the open state left by the one before, so its steps cannot be reordered.
 */
#include "core/ui/skill_groups.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/l10n/app_localizations_en.h"

namespace tandiq {
namespace {

QStringList categoriesOf(const QList<SkillGroup>& groups) {
    QStringList out;
    for (const auto& group : groups)
        out << group.category;
    return out;
}

// Categories without a fixed place are sorted by text, and "other" is sorted among them rather
// than put last: cloud, other, zen.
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
    // Seven known categories and then cloud come before it, which makes "other" index 8. Kindness
    // has an empty category and precedes Excel in the input, so it also comes first here.
    const auto& other = groups[8];
    ASSERT_EQ(other.skills.size(), 2);
    EXPECT_EQ(other.skills[0].name, "Kindness");
    EXPECT_EQ(other.skills[1].name, "Excel");
}

// The input order of the categories does not matter: technical is given last and comes out first.
// An empty list gives no groups at all.
TEST(SkillGroups, TechnicalUnknownAndOther) {
    const auto groups = groupSkillsForChips(
        {{"Other thing", "", "other"}, {"AWS", "", "cloud"}, {"C++", "", "technical"}});
    EXPECT_EQ(categoriesOf(groups), (QStringList{"technical", "cloud", "other"}));
    EXPECT_TRUE(groupSkillsForChips({}).isEmpty());
}

// An unknown category is shown as its own text with only the first letter raised: "eU policy"
// becomes "EU policy", and a single letter works too.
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

// The sections' model: each new list of skills changes sections in place
// (never a reset), and the open state is kept by category.
TEST(SkillGroupsModel, SectionsUpdateInPlaceAndKeepTheirOpenState) {
    SkillGroupsModel model(std::make_shared<AppLocalizationsEn>());
    // Attached before the first change so that it checks the model's signals and indexes during
    // every update; in Fatal mode a broken rule aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Never cleared, so the check at the end covers every setSkills call of the test.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    auto titles = [&] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out << model.data(model.index(row), SkillGroupsModel::TitleRole).toString();
        }
        return out;
    };
    auto skillsAt = [&](int row) {
        return model.data(model.index(row), SkillGroupsModel::SkillsRole).value<SkillList*>();
    };

    model.setSkills({{"Go", "", "technical"}, {"AWS", "", "cloud"}});
    EXPECT_EQ(titles(), (QStringList{"Technical (1)", "Cloud (1)"}));
    // Kept to compare later: the same pointer after an update proves that the section was changed
    // and not rebuilt.
    SkillList* technical = skillsAt(0);
    ASSERT_NE(technical, nullptr);
    QAbstractItemModelTester skillsTester(technical,
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.data(model.index(0), SkillGroupsModel::KeyRole), "skills-technical");
    EXPECT_EQ(model.roleNames().value(SkillGroupsModel::OpenRole), "open");
    EXPECT_EQ(technical->roleNames().value(SkillList::EvidenceRole), "evidence");

    model.setOpen("technical", true);
    EXPECT_TRUE(model.data(model.index(0), SkillGroupsModel::OpenRole).toBool());

    // The first fill inserted rows as well; clearing makes the counts below cover the next call
    // alone.
    inserted.clear();
    removed.clear();
    // Cloud has no skill left, technical gains one, and the empty category brings in "other". That
    // should take one removal and one insertion, with technical staying in row 0.
    model.setSkills({{"Go", "", "technical"}, {"Rust", "", "technical"}, {"Kindness", "", ""}});
    EXPECT_EQ(titles(), (QStringList{"Technical (2)", "Other (1)"}));
    EXPECT_EQ(skillsAt(0), technical) << "the section that stays keeps its skill list";
    ASSERT_EQ(technical->rowCount(), 2);
    EXPECT_EQ(technical->data(technical->index(1), SkillList::NameRole), "Rust");
    EXPECT_EQ(removed.size(), 1) << "cloud";
    EXPECT_EQ(inserted.size(), 1) << "other";
    EXPECT_TRUE(model.data(model.index(0), SkillGroupsModel::OpenRole).toBool());

    // With no rows left, the open state has to survive apart from the rows for the check after the
    // refill to hold.
    model.setSkills({});
    EXPECT_EQ(model.rowCount(), 0);
    model.setSkills({{"Go", "", "technical"}});
    EXPECT_TRUE(model.data(model.index(0), SkillGroupsModel::OpenRole).toBool())
        << "a section that comes back opens as it was left";
    EXPECT_TRUE(reset.isEmpty());
}

}  // namespace
}  // namespace tandiq
