/*
 * Tests the functions that turn AI replies into feedback, questions and reports, the JSON form in
 * which a report is stored, and the normalized text used to match weak points. They work on
 * strings alone, so no database or scripted AI is needed. The parsers share one policy: a field
 * that is missing or of the wrong type falls back to a default, while a reply without a readable
 * JSON object throws FormatException. A question without text is the exception and throws as well.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "core/ai/ai_json.h"
#include "core/error/format_exception.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/practice/data/practice_replies.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ParseFeedbackTest, ReadsTheScoreRoundedAndClamped) {
    // Halves round up, so 6.5 becomes 7 where rounding to even would give 6. The result is held to
    // 0 to 10, numbers inside strings are accepted even with spaces around them, and anything else
    // scores 0. A value such as 1e308 fits no int, so it has to be limited before any conversion.
    const std::vector<std::pair<const char*, int>> cases{
        {R"({"score": 7.5})", 8},
        {R"({"score": 6.5})", 7},
        {R"({"score": "6"})", 6},
        {R"({"score": -3})", 0},
        {R"({"score": 12})", 10},
        {R"({})", 0},
        {R"({"score": "high"})", 0},
        {R"({"score": null})", 0},
        {R"({"score": true})", 0},
        {R"({"score": "NaN"})", 0},
        {R"({"score": 1e308})", 10},
        {R"({"score": " 9 "})", 9},
        {R"(Sure! {"score": 4} Hope this helps)", 4}};
    for (const auto& [reply, score] : cases) {
        EXPECT_EQ(parseFeedback(QString::fromUtf8(reply)).score, score) << reply;
    }
}

// List entries are trimmed, and blanks and non-strings are dropped one by one, so a single odd
// entry does not cost the rest. A value that is no list at all reads as an empty list.
TEST(ParseFeedbackTest, ReadsListsAndTheWeakPoint) {
    const AnswerFeedback feedback = parseFeedback(QStringLiteral(
        R"({"score": 5, "good": [" clear ", "", 3, "short"], "missed": "not a list",)"
        R"( "weakPoint": "  Explains eviction poorly "})"));
    EXPECT_THAT(feedback.good, ElementsAre("clear", "short"));
    EXPECT_THAT(feedback.missed, IsEmpty());
    EXPECT_EQ(feedback.weakPoint, QStringLiteral("Explains eviction poorly"));
    // A blank or non-string weak point means there is none; an empty text would otherwise be
    // recorded as a point of its own.
    EXPECT_EQ(parseFeedback(QStringLiteral(R"({"weakPoint": "   "})")).weakPoint, std::nullopt);
    EXPECT_EQ(parseFeedback(QStringLiteral(R"({"weakPoint": 4})")).weakPoint, std::nullopt);
}

// Prose around one object is tolerated, but the object itself must be valid JSON: a trailing comma
// is refused, and so are braces in the wrong order.
TEST(ParseFeedbackTest, DamagedRepliesAreFormatErrors) {
    EXPECT_THROW(parseFeedback(QStringLiteral("I cannot score that.")), FormatException);
    EXPECT_THROW(parseFeedback(QStringLiteral("} backwards {")), FormatException);
    EXPECT_THROW(parseFeedback(QStringLiteral(R"({"score": 7,})")), FormatException);
    // With two objects in the reply neither is preferred; the whole reply is refused.
    EXPECT_THROW(parseFeedback(QStringLiteral(R"({"a": 1} and {"b": 2})")), FormatException);
}

// The level is held to 1 to 5, so 9 becomes 5 and 0 becomes 1. It rounds like a score, 2.5 to 3,
// and a missing or unreadable level counts as 1.
TEST(ParseQuestionTest, ReadsTheTextLevelAndSkill) {
    const QuestionReply reply = parseQuestion(
        QStringLiteral(R"({"question": "  What is a B-tree?  ", "level": 9, "skill": " SQL "})"));
    EXPECT_EQ(reply.question, QStringLiteral("What is a B-tree?"));
    EXPECT_EQ(reply.level, 5);
    EXPECT_EQ(reply.skill, QStringLiteral("SQL"));
    const std::vector<std::pair<const char*, int>> levels{
        {R"({"question": "q", "level": 2.5})", 3},
        {R"({"question": "q", "level": "2"})", 2},
        {R"({"question": "q", "level": 0})", 1},
        {R"({"question": "q"})", 1},
        {R"({"question": "q", "level": "x"})", 1}};
    for (const auto& [text, level] : levels) {
        EXPECT_EQ(parseQuestion(QString::fromUtf8(text)).level, level) << text;
    }
}

// Nothing can stand in for the question text, so here a wrong type, a blank or a missing key is an
// error and not a default.
TEST(ParseQuestionTest, NoUsableQuestionIsAFormatError) {
    for (const char* text : {R"({"question": 42})", R"({"question": "   "})", R"({"level": 2})",
                             R"(["question"])", "no json"}) {
        EXPECT_THROW(parseQuestion(QString::fromUtf8(text)), FormatException) << text;
    }
    // This message stays internal: the repository answers a blank question with its own text about
    // an unreadable reply.
    try {
        parseQuestion(QStringLiteral(R"({"question": ""})"));
    } catch (const FormatException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The AI sent no question"));
    }
}

// Fills each list and includes quotes, non-ASCII letters, an arrow and an empty note, so that
// escaping and encoding are exercised along with the structure.
DailyReport sampleReport() {
    return DailyReport{
        .summary = QStringLiteral("Solid day. \"Quotes\" and ünïcode stay."),
        .perSkill = {SkillScore{QStringLiteral("SQL"), 7.0, QStringLiteral("steady")},
                     SkillScore{QStringLiteral("Go"), 6.5, QString()}},
        .weakPoints = {QStringLiteral("joins")},
        .prepareTomorrow = {QStringLiteral("indexes"), QStringLiteral("locks")},
        .levelUpRecommendations = {QStringLiteral("SQL")},
        .levelUps = {QStringLiteral("SQL → level 3")},
        .keySkillsProgress = {KeySkillProgress{QStringLiteral("SQL"), 8.0, 3}},
    };
}

// The stored form is compared as text. Whole averages keep their decimal, 7.0 and not 7, levels
// are plain integers, and non-ASCII characters are written as they are.
TEST(ReportJsonTest, WritesKeysInOrderAndAveragesAsDecimals) {
    EXPECT_EQ(
        reportToJson(sampleReport()),
        QStringLiteral(
            R"({"summary":"Solid day. \"Quotes\" and ünïcode stay.",)"
            R"("perSkill":[{"skill":"SQL","avg":7.0,"note":"steady"},{"skill":"Go","avg":6.5,"note":""}],)"
            R"("weakPoints":["joins"],"prepareTomorrow":["indexes","locks"],)"
            R"("levelUpRecommendations":["SQL"],"levelUps":["SQL → level 3"],)"
            R"("keySkillsProgress":[{"skill":"SQL","avg":8.0,"level":3}]})"));
    // An empty report still writes all seven keys, with an empty string or empty arrays as values.
    EXPECT_EQ(
        reportToJson(DailyReport{}),
        QStringLiteral(R"({"summary":"","perSkill":[],"weakPoints":[],"prepareTomorrow":[],)"
                       R"("levelUpRecommendations":[],"levelUps":[],"keySkillsProgress":[]})"));
}

TEST(ReportJsonTest, AReportReadBackEqualsTheOneWritten) {
    EXPECT_EQ(parseReport(reportToJson(sampleReport())), sampleReport());
    DailyReport thirds = sampleReport();
    // 22 / 3 has no finite decimal form. The report compares equal after reading only if enough
    // digits were written to restore the same double.
    thirds.keySkillsProgress[0].avg = 22.0 / 3.0;
    EXPECT_EQ(parseReport(reportToJson(thirds)), thirds);
}

TEST(ParseReportTest, SkipsWhatIsNotOfTheRightShape) {
    // Entries that are not objects are dropped, but an object with missing or mistyped fields
    // stays with defaults: {"note": 1} becomes an entry with an empty skill, average 0 and no
    // note.
    const DailyReport report = parseReport(QStringLiteral(
        R"({"summary": 3, "perSkill": [{"skill": "SQL", "avg": "6.5"}, "text", {"note": 1}],)"
        R"( "weakPoints": [" a ", 2], "prepareTomorrow": {}, "keySkillsProgress":)"
        R"( [{"skill": "Go", "level": 2.9}, {"skill": "SQL", "avg": 7, "level": "4"}, 5]})"));
    EXPECT_EQ(report.summary, QString());
    EXPECT_THAT(report.perSkill, ElementsAre(SkillScore{QStringLiteral("SQL"), 6.5, QString()},
                                             SkillScore{QString(), 0.0, QString()}));
    EXPECT_THAT(report.weakPoints, ElementsAre("a"));
    EXPECT_THAT(report.prepareTomorrow, IsEmpty());
    // The level in a report is cut off, 2.9 to 2, unlike the level of a question, which is
    // rounded. Numbers in strings are read here too.
    EXPECT_THAT(report.keySkillsProgress,
                ElementsAre(KeySkillProgress{QStringLiteral("Go"), 0.0, 2},
                            KeySkillProgress{QStringLiteral("SQL"), 7.0, 4}));
    EXPECT_THROW(parseReport(QStringLiteral("[1, 2]")), FormatException);
}

// Letters are lowercased and each run of other characters becomes a single space, with none left
// at the ends. Only a to z and digits survive, so the é of "Café" is a gap like the space after
// it, and "!!!" ends up empty.
TEST(NormalizeWeakPointTest, FoldsCasePunctuationAndSpaces) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"  Explains  EVICTION, poorly!! ", "explains eviction poorly"},
        {"explains eviction poorly", "explains eviction poorly"},
        {"Café über-naïve", "caf ber na ve"},
        {"TCP/IP 3-way handshake", "tcp ip 3 way handshake"},
        {"!!!", ""},
        {"", ""}};
    for (const auto& [text, normalized] : cases) {
        EXPECT_EQ(normalizeWeakPoint(QString::fromUtf8(text)), QString::fromUtf8(normalized))
            << text;
    }
}

}  // namespace
}  // namespace tandiq::test
