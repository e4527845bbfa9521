/*
 * Checks how answer text becomes bullets, code blocks and skill chips, and how a list model shows
 * them while the text grows. The table runs the two parser functions on the same text, and many of
 * its answers stop in the middle of a word or a fence, because the parser sees an answer as far as
 * it has arrived. The model test then feeds one answer character by character and requires changes
 * by row, with no reset.
 */
#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "features/live_assist/presentation/answer_parts.h"
#include "features/live_assist/presentation/answer_parts_model.h"

namespace tandiq {
namespace {

// Text goes through fromUtf8 so that marks outside ASCII, such as the round bullet in the table,
// are read correctly.
BulletPart point(const char* text) {
    return BulletPart{std::nullopt, QString::fromUtf8(text)};
}
BulletPart led(const char* lead, const char* text) {
    return BulletPart{QString::fromUtf8(lead), QString::fromUtf8(text)};
}
CodePart code(const char* language, const char* text) {
    return CodePart{QString::fromUtf8(language), QString::fromUtf8(text)};
}

// Turns parts into one string, so a mismatch prints both lists whole. A missing lead is written as
// "-", which keeps it apart from an empty one.
std::string describe(const std::vector<AnswerPart>& parts) {
    std::string out;
    for (const AnswerPart& part : parts) {
        if (const auto* bullet = std::get_if<BulletPart>(&part)) {
            out += "[bullet lead=" + (bullet->lead ? bullet->lead->toStdString() : "-") +
                   " text=" + bullet->text.toStdString() + "]";
        } else {
            // std::get throws if the part is neither a bullet nor a code block, so a new kind of
            // part needs its own branch here.
            const auto& block = std::get<CodePart>(part);
            out += "[code " + block.language.toStdString() + ": " + block.code.toStdString() + "]";
        }
    }
    return out;
}

struct ParseCase {
    const char* name;
    const char* answer;
    // A lead needs a colon after index 0 and no later than index 40, with at most four spaces
    // before it. In the table, 39 digits and an X put the colon at index 40 and the line is split,
    // while one more digit puts it at 41 and the line stays whole.
    std::vector<AnswerPart> parts;
    // At most four chips, taken from the very first line only. Blank entries and "none" are
    // dropped before counting, so Redis still fits in the first row and Linux does not.
    QStringList skills;
};

// The answer parser, one row per behaviour: what the card shows for an
// answer as far as it has arrived.
const ParseCase kCases[] = {
    {"cue line gives chips, drops none and blanks, keeps four",
     "Skills: SQL, none, Kafka, , Docker, Redis, Linux\n- Use indexes",
     {point("Use indexes")},
     {"SQL", "Kafka", "Docker", "Redis"}},
    {"cue line still arriving shows nothing", "Skil", {}, {}},
    {"cue word without colon still arriving shows nothing", "Skills", {}, {}},
    {"a first line that is not a prefix of the cue is a point",
     "Skillset matters",
     {point("Skillset matters")},
     {}},
    {"a later cue line in any case is dropped",
     "- One\nSKILLS: Go\n- Two",
     {point("One"), point("Two")},
     {}},
    {"bullet marks and bold marks go",
     "- **Impact:** cut costs by 30%\n• Two\n* Three",
     {led("Impact:", " cut costs by 30%"), point("Two"), point("Three")},
     {}},
    {"a colon past index 40 gives no lead",
     "0123456789012345678901234567890123456789X: text",
     {point("0123456789012345678901234567890123456789X: text")},
     {}},
    {"a colon at index 40 gives a lead",
     "012345678901234567890123456789012345678X: text",
     {led("012345678901234567890123456789012345678X:", " text")},
     {}},
    {"five spaces before the colon give no lead",
     "a b c d e f: text",
     {point("a b c d e f: text")},
     {}},
    {"four spaces before the colon give a lead",
     "a b c d e: text",
     {led("a b c d e:", " text")},
     {}},
    {"a line starting with a colon has no lead", ": text", {point(": text")}, {}},
    {"lines of only a mark are skipped and are not the first line", "-\n**\nSkil", {}, {}},
    {"the chips come from the very first line only",
     "-\nSkills: Go\n- Point",
     {point("Point")},
     {}},
    {"fence with language",
     "- Query:\n```sql\nSELECT 1;\n```\n- After",
     {led("Query:", ""), code("sql", "SELECT 1;"), point("After")},
     {}},
    {"fence without language, lines kept unchanged",
     "```\n  a **b**\n- c\n```",
     {code("", "  a **b**\n- c")},
     {}},
    {"unterminated fence while streaming shows the code so far",
     "- Text\n```python\nprint(1)\npri",
     {point("Text"), code("python", "print(1)\npri")},
     {}},
    {"a block of blank lines shows nothing", "```\n \n\n```\n- Next", {point("Next")}, {}},
    {"fence with spaces and a language of symbols",
     "  ```  c++  \nint x;\n```",
     {code("c++", "int x;")},
     {}},
    {"trailing whitespace of a block is removed",
     "```go\nx := 1   \n\n```",
     {code("go", "x := 1")},
     {}},
    {"an empty answer has no parts", "", {}, {}},
    {"leading whitespace before the cue line",
     "\n  Skills: Go, Rust\nPoint",
     {point("Point")},
     {"Go", "Rust"}},
};

// GoogleTest finds this through the namespace of ParseCase and prints the row's name with a
// failure instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AnswerParserTable, PartsAndCueSkills) {
    const ParseCase& c = GetParam();
    const QString answer = QString::fromUtf8(c.answer);
    // Both functions get the whole answer, so the cue line has to give chips in one and no bullet
    // in the other.
    EXPECT_EQ(describe(answerParts(answer)), describe(c.parts));
    EXPECT_EQ(cueSkills(answer), c.skills);
}

INSTANTIATE_TEST_SUITE_P(Live, AnswerParserTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used and not the sentence. The first row is case0.
                             return "case" + std::to_string(info.index);
                         });

// The card's parts as a list model while an answer streams in piece by piece:
// each piece changes the last row or adds rows, never resets.
TEST(AnswerPartsModel, StreamsRowByRowUnderTheModelTester) {
    AnswerPartsModel model;
    // Checks the model's signals and indexes on every change and aborts on a breach. It is
    // declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy skills(&model, &AnswerPartsModel::skillsChanged);
    const QString answer = QStringLiteral(
        "Skills: SQL, Kafka\n- **Lead:** first point\n```sql\nSELECT *\nFROM t;\n```\n- last");
    QString sent;
    // Single characters split the text at every place, also inside the bold marks, the cue word
    // and the fences.
    for (const QChar piece : answer) {
        sent += piece;
        model.setAnswer(sent);
    }
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.skills(), (QStringList{"SQL", "Kafka"}));
    // Only a lower bound, since the chips may change several times while their line arrives.
    EXPECT_GE(skills.size(), 1);
    // The cue line makes no row, which leaves the led bullet, the code block and the last bullet.
    // The reads below need all three, hence the ASSERT.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0).data(AnswerPartsModel::LeadRole).toString(), "Lead:");
    EXPECT_EQ(model.index(1).data(AnswerPartsModel::IsCodeRole).toBool(), true);
    EXPECT_EQ(model.index(1).data(AnswerPartsModel::LanguageRole).toString(), "sql");
    EXPECT_EQ(model.index(1).data(AnswerPartsModel::TextRole).toString(), "SELECT *\nFROM t;");
    EXPECT_EQ(model.index(2).data(AnswerPartsModel::TextRole).toString(), "last");

    // A re-answer starts over: rows go, and the model still never resets.
    model.setAnswer(QString());
    // Empty text removes the three rows one way or another, but the reset count checked next must
    // still be 0.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.size(), 0);
}

}  // namespace
}  // namespace tandiq
