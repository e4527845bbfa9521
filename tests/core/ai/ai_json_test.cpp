/*
 * Checks how loosely formed AI replies become values: the JSON object is cut out of the
 * surrounding prose, then texts, lists and numbers are read from members that may be missing or of
 * the wrong type. Finding the object can fail with a FormatException. The readers instead give an
 * empty or absent result for unusable input, so their callers need no type checks.
 */
#include <gtest/gtest.h>

#include "core/ai/ai_json.h"

namespace tandiq {
namespace {

// Turns the outcome into a text, so that a success shows up in a comparison as "<no error>".
QString formatErrorOf(const QString& reply) {
    try {
        aiObject(reply);
    } catch (const FormatException& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

TEST(AiObject, FindsTheObjectBetweenProse) {
    const AiJson object = aiObject(
        QStringLiteral("Sure! Here it is:\n{\"score\": 7, \"tips\": [\"a\"]}\nGood luck."));
    // The braces around the single "a" build the array ["a"], not an object.
    EXPECT_EQ(object, (AiJson{{"score", 7}, {"tips", {"a"}}}));
}

TEST(AiObject, FailsWithItsOwnTextOrTheReadersWhenThereIsNoSingleObject) {
    EXPECT_EQ(formatErrorOf(QStringLiteral("no braces at all")),
              QStringLiteral("No JSON in the AI reply"));
    // Both braces are present, but the closing one comes first, so they enclose nothing.
    EXPECT_EQ(formatErrorOf(QStringLiteral("} backwards {")),
              QStringLiteral("No JSON in the AI reply"));
    EXPECT_EQ(formatErrorOf(QString()), QStringLiteral("No JSON in the AI reply"));
    // Braces are found here, so the failure comes from the JSON reader. Its wording is left open;
    // only the two other outcomes are ruled out.
    const QString twoObjects = formatErrorOf(QStringLiteral("{\"a\":1} and {\"b\":2}"));
    EXPECT_NE(twoObjects, QStringLiteral("No JSON in the AI reply"));
    EXPECT_NE(twoObjects, QStringLiteral("<no error>"));
}

TEST(AiString, TrimsTextsAndGivesEmptyForAnythingElse) {
    EXPECT_EQ(aiString(AiJson("  hi  ")), QStringLiteral("hi"));
    for (const AiJson& other :
         {AiJson(), AiJson(3), AiJson(true), AiJson::array({"x"}), AiJson::object()}) {
        EXPECT_EQ(aiString(other), QString()) << other.dump();
    }
    const AiJson object{{"a", " x "}};
    EXPECT_EQ(aiString(aiMember(object, "a")), QStringLiteral("x"));
    // A missing member reads like null, so a lookup can go straight into a reader.
    EXPECT_EQ(aiString(aiMember(object, "missing")), QString());
    EXPECT_TRUE(aiMember(AiJson::array({1}), "a").is_null());
}

TEST(AiStrings, KeepsTheTrimmedNonEmptyTextsOfAList) {
    // Texts are trimmed before the test for emptiness, which is why "   " is dropped. The number
    // and the null are skipped, not converted.
    EXPECT_EQ(aiStrings(AiJson::array({"  padded ", "", 3, "plain", "   ", nullptr})),
              (QStringList{QStringLiteral("padded"), QStringLiteral("plain")}));
    EXPECT_TRUE(aiStrings(AiJson("text")).isEmpty());
    EXPECT_TRUE(aiStrings(AiJson{{"a", "b"}}).isEmpty());
    EXPECT_TRUE(aiStrings(AiJson()).isEmpty());
}

TEST(AiNumber, ReadsFiniteNumbersAndNumberTexts) {
    struct Case {
        AiJson value;
        std::optional<double> expected;
    };
    // "NaN", "Infinity" and "inf" are listed because common number parsers accept them, while a
    // result here must be finite. A boolean does not count as 1.
    const Case cases[] = {
        {AiJson(7), 7.0},
        {AiJson(7.5), 7.5},
        {AiJson("7.5"), 7.5},
        {AiJson(" 8 "), 8.0},
        {AiJson("-3"), -3.0},
        {AiJson("seven"), std::nullopt},
        {AiJson("NaN"), std::nullopt},
        {AiJson("Infinity"), std::nullopt},
        {AiJson("inf"), std::nullopt},
        {AiJson(true), std::nullopt},
        {AiJson(), std::nullopt},
        {AiJson::array({1}), std::nullopt},
        {AiJson(""), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aiNumber(c.value), c.expected) << c.value.dump();
    }
}

TEST(DecodeStrings, ReadsAStoredListAndNothingElse) {
    // Follows the rules of aiStrings: " a " is trimmed, and the empty text and the 2 are left out.
    EXPECT_EQ(decodeStrings(QStringLiteral("[\" a \",\"\",2,\"b\"]")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // No value, another JSON type and unreadable text all give the same empty list, so a caller
    // cannot tell them apart.
    EXPECT_TRUE(decodeStrings(std::nullopt).isEmpty());
    EXPECT_TRUE(decodeStrings(QStringLiteral("{\"a\":[\"b\"]}")).isEmpty());
    EXPECT_TRUE(decodeStrings(QStringLiteral("not json")).isEmpty());
    EXPECT_TRUE(decodeStrings(QString()).isEmpty());
}

}  // namespace
}  // namespace tandiq
