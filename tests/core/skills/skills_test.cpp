/*
 * Checks how a free-form reply becomes skills and how those are used afterwards. The parser finds
 * the JSON inside surrounding prose, cleans or drops single elements, and throws FormatException
 * when nothing usable is left. The resulting skills can be encoded and parsed again, grouped by
 * category, or described as text. Years of experience are read separately from the same kind of
 * reply, with an empty optional in place of an exception.
 */
#include <gtest/gtest.h>

#include "core/skills/skills.h"

namespace tandiq {
namespace {

// Builds the expected value directly, without the parser's trimming or lower-casing. The defaults
// match what parsing gives for absent fields: no category, and empty evidence.
Skill skill(const char* name, std::optional<QString> category = std::nullopt,
            const char* evidence = "") {
    return Skill{QString::fromUtf8(name), QString::fromUtf8(evidence), std::move(category)};
}

QString formatErrorOf(const QString& text) {
    try {
        parseSkills(text);
    } catch (const FormatException& error) {
        return error.message();
    }
    // Reached when parsing succeeds, so a missing exception shows up as a failed comparison.
    // Exceptions of another type pass through and fail the test.
    return QStringLiteral("<no error>");
}

TEST(ParseSkills, ReadsAReplyWithProseAroundTheDocument) {
    const std::vector<Skill> skills = parseSkills(QStringLiteral(
        "Here you go: {\"skills\":[{\"name\":\" Kafka \",\"evidence\":\" ran it \","
        "\"category\":\"  Tools \"},{\"name\":\"Go\",\"evidence\":null,\"category\":\"\"},"
        "{\"name\":\"SQL\",\"category\":3},{\"name\":\"   \"},42,{\"evidence\":\"x\"},"
        "{\"name\":\"Go\"}],\"experienceYears\":7} Thanks."));
    // Text is trimmed and the category is also lower-cased. An empty or numeric category is
    // dropped while its skill stays; a blank name, a missing name or a non-object drops the
    // element. Duplicates and input order are kept.
    EXPECT_EQ(skills, (std::vector<Skill>{skill("Kafka", QStringLiteral("tools"), "ran it"),
                                          skill("Go"), skill("SQL"), skill("Go")}));
}

TEST(ParseSkills, FailsWithAFormatErrorForEachUnusableShape) {
    EXPECT_EQ(formatErrorOf(QStringLiteral("{\"skills\":[]}")),
              QStringLiteral("Empty skills list"));
    EXPECT_EQ(formatErrorOf(QStringLiteral("{\"skills\":[{\"name\":\"\"},{\"x\":1},\"Go\"]}")),
              QStringLiteral("Empty skills list"));
    EXPECT_EQ(formatErrorOf(QStringLiteral("{\"skill\":[{\"name\":\"Go\"}]}")),
              QStringLiteral("No \"skills\" list"));
    EXPECT_EQ(formatErrorOf(QStringLiteral("{\"skills\":{\"name\":\"Go\"}}")),
              QStringLiteral("No \"skills\" list"));
    EXPECT_EQ(formatErrorOf(QStringLiteral("no braces")),
              QStringLiteral("No JSON in the skills reply"));
    // Both braces exist, but the closing one comes first, so they enclose nothing.
    EXPECT_EQ(formatErrorOf(QStringLiteral("} {")), QStringLiteral("No JSON in the skills reply"));
    // The first object alone would parse, yet the whole reply must fail, so trailing braces are
    // not ignored. The exact message is left open, except that it must differ from the "No ..."
    // errors above.
    const QString second =
        formatErrorOf(QStringLiteral("{\"skills\":[{\"name\":\"Go\"}]} and {more}"));
    EXPECT_NE(second, QStringLiteral("<no error>"));
    EXPECT_FALSE(second.startsWith(QStringLiteral("No ")));
}

TEST(ParseSkills, SkipsAnElementWhoseEvidenceIsNeitherTextNorNull) {
    // Evidence of the wrong type costs the whole element, unlike a category of the wrong type,
    // which is merely discarded.
    EXPECT_EQ(parseSkills(QStringLiteral(
                  "{\"skills\":[{\"name\":\"A\",\"evidence\":[1]},{\"name\":\"B\"}]}")),
              std::vector<Skill>{skill("B")});
}

TEST(EncodeSkills, WritesCompactDocumentsThatReadBack) {
    const std::vector<Skill> skills{skill("Kafka", QStringLiteral("tools"), "ran it"),
                                    skill("Zürich \"ops\"")};
    const QString document = encodeSkills(skills);
    // A skill without a category omits that key, while empty evidence is still written. Reading
    // back therefore restores the absent category.
    EXPECT_EQ(document,
              QString::fromUtf8("{\"skills\":[{\"name\":\"Kafka\",\"evidence\":\"ran it\","
                                "\"category\":\"tools\"},{\"name\":\"Zürich \\\"ops\\\"\","
                                "\"evidence\":\"\"}]}"));
    EXPECT_EQ(parseSkills(document), skills);
}

TEST(GroupSkills, OrdersKnownKeysFirstThenTheRestByText) {
    const std::vector<Skill> skills{
        skill("Empathy", QStringLiteral("soft")),   skill("Latin", QStringLiteral("language")),
        skill("C++", QStringLiteral("technical")),  skill("Misc"),
        skill("Rust", QStringLiteral("technical")), skill("Other one", QStringLiteral("other"))};
    const SkillGroups groups = groupSkills(skills);
    std::vector<QString> keys;
    for (const auto& group : groups) {
        keys.push_back(group.first);
    }
    // "soft" precedes "language" although it sorts after it as text, because known keys have a
    // fixed order.
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("technical"), QStringLiteral("soft"),
                                          QStringLiteral("language"), QStringLiteral("other")}));
    // Skills keep their input order within a group. One without a category joins those marked
    // "other".
    EXPECT_EQ(groups[0].second, (std::vector<Skill>{skills[2], skills[4]}));
    EXPECT_EQ(groups[3].second, (std::vector<Skill>{skills[3], skills[5]}));
    EXPECT_TRUE(groupSkills({}).empty());
}

TEST(DescribeSkills, WritesOneLinePerGroup) {
    EXPECT_EQ(describeSkills({skill("A", QStringLiteral("technical")),
                              skill("B", QStringLiteral("tools")),
                              skill("C", QStringLiteral("technical")), skill("D")}),
              QStringLiteral("- technical: A, C\n- tools: B\n- other: D"));
    // Qt treats null and empty strings as equal, so either result passes.
    EXPECT_EQ(describeSkills({}), QString());
}

TEST(SkillCategoryLabel, NamesKnownKeysAndCapitalisesOthers) {
    // This key has a label of its own; the two below match their key with a capital first letter.
    EXPECT_EQ(skillCategoryLabel(QStringLiteral("tools")), QStringLiteral("Tools and platforms"));
    EXPECT_EQ(skillCategoryLabel(QStringLiteral("other")), QStringLiteral("Other"));
    EXPECT_EQ(skillCategoryLabel(QStringLiteral("language")), QStringLiteral("Language"));
}

TEST(ParseExperienceYears, RoundsAndBoundsTheNumber) {
    struct Case {
        const char* reply;
        std::optional<int> expected;
    };
    // Rounding comes before the range check from 0 to 60: -0.4 becomes 0 and 60.4 becomes 60, but
    // 60.5 becomes 61 and is refused. A number in quotes doesn't count, and an empty skills list
    // doesn't matter here.
    const Case cases[] = {
        {"{\"experienceYears\": 7.5}", 8},
        {"{\"experienceYears\": -0.4}", 0},
        {"{\"experienceYears\": 60.4}", 60},
        {"{\"experienceYears\": 60.5}", std::nullopt},
        {"{\"experienceYears\": -1}", std::nullopt},
        {"{\"experienceYears\": \"7\"}", std::nullopt},
        {"{\"years\": 7}", std::nullopt},
        {"no braces", std::nullopt},
        {"{broken", std::nullopt},
        {"prose {\"skills\":[],\"experienceYears\":12} prose", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseExperienceYears(QString::fromUtf8(c.reply)), c.expected) << c.reply;
    }
}

}  // namespace
}  // namespace tandiq
