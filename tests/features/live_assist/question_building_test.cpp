/*
 * Checks the rule that takes one heard line and the line pending before it, and gives the
 * transcript line, whether it merges, what to ask and the next pending line. Each table row holds
 * the inputs and all four expected results, and one loop runs every row through buildQuestion with
 * a real detector. Rows share no state: what came before a line is spelled out in the row itself.
 */
#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include "features/live_assist/domain/question_building.h"

namespace tandiq::test {
namespace {

using Ask = QuestionStep::Ask;

constexpr auto interviewer = SpeakerLabel::interviewer;
constexpr auto you = SpeakerLabel::you;
constexpr auto unknown = SpeakerLabel::unknown;
// The lead alone is no question and the ask alone is one, so a row can show which text was tested.
// Their order matters, as the joined text below is built from both at start-up.
const QString kLead = QStringLiteral("I was reading your resume");
const QString kAsk = QStringLiteral("what did you build at Acme?");
// A merge puts one space between the two texts, so the expected text is joined in the same way.
const QString kLeadAndAsk = kLead + QLatin1Char(' ') + kAsk;

struct StepCase {
    const char* name;
    // Empty when nothing can be continued, as at the start or after a line of the candidate's.
    std::optional<PendingLine> pending;
    Heard heard;
    QuestionStep expected;
    // With an empty transcript there is no row to merge into, so a pending line is then ignored
    // even at a short gap. The last row shows it: the gap is 3 - 2 = 1 s, yet the line stands
    // alone.
    bool transcriptEmpty = false;
};

// The middle value is empty because a lead has opened no card yet.
PendingLine leadEndingAt(double end) {
    return PendingLine{end, std::nullopt, kLead};
}

TEST(QuestionBuilding, FollowsTheTable) {
    // The gap is the heard start minus the pending end, and it must lie between 0 and 3 s. With a
    // pending end of 2, a start of 5 gives 3 and merges, 5.5 gives 3.5 and does not, and 1.5 gives
    // -0.5 and does not. A pending line that already has a card, such as 0 in the Kafka row, turns
    // the result into sameCard and passes that 0 on to the next pending line.
    const std::vector<StepCase> table{
        {"a question with nothing before opens a card",
         std::nullopt,
         {kAsk, interviewer, 0, 2},
         {{kAsk, interviewer}, false, Ask::newCard, PendingLine{2, std::nullopt, kAsk}},
         true},
        {"a line that is no question is kept to be continued",
         std::nullopt,
         {kLead, interviewer, 0, 2},
         {{kLead, interviewer}, false, Ask::nothing, leadEndingAt(2)},
         true},
        {"a gap of 1.5 s merges",
         leadEndingAt(2),
         {kAsk, interviewer, 3.5, 5},
         {{kLeadAndAsk, interviewer},
          true,
          Ask::newCard,
          PendingLine{5, std::nullopt, kLeadAndAsk}}},
        {"a gap of exactly 3 s merges",
         leadEndingAt(2),
         {kAsk, interviewer, 5, 6},
         {{kLeadAndAsk, interviewer},
          true,
          Ask::newCard,
          PendingLine{6, std::nullopt, kLeadAndAsk}}},
        {"a gap of 3.5 s keeps two lines",
         leadEndingAt(2),
         {kAsk, interviewer, 5.5, 7},
         {{kAsk, interviewer}, false, Ask::newCard, PendingLine{7, std::nullopt, kAsk}}},
        {"a negative gap keeps two lines",
         leadEndingAt(2),
         {kAsk, interviewer, 1.5, 3},
         {{kAsk, interviewer}, false, Ask::newCard, PendingLine{3, std::nullopt, kAsk}}},
        {"a merged line that is no question opens nothing",
         PendingLine{2, std::nullopt, QStringLiteral("I was reading")},
         {QStringLiteral("your resume"), interviewer, 2.5, 4},
         {{kLead, interviewer}, true, Ask::nothing, leadEndingAt(4)}},
        {"the candidate's line ends the continuation",
         leadEndingAt(2),
         {QStringLiteral("Sure"), you, 2.2, 2.5},
         {{QStringLiteral("Sure"), you}, false, Ask::nothing, std::nullopt}},
        {"the candidate's own question is never answered",
         std::nullopt,
         {QStringLiteral("What is your biggest weakness?"), you, 0, 2},
         {{QStringLiteral("What is your biggest weakness?"), you},
          false,
          Ask::nothing,
          std::nullopt},
         true},
        {"an unknown line merges with the interviewer's and takes its label",
         leadEndingAt(2),
         {kAsk, interviewer, 3, 4},
         {{kLeadAndAsk, interviewer},
          true,
          Ask::newCard,
          PendingLine{4, std::nullopt, kLeadAndAsk}}},
        {"an unknown line alone is never tested",
         std::nullopt,
         {QStringLiteral("What is your biggest weakness?"), unknown, 0, 2},
         {{QStringLiteral("What is your biggest weakness?"), unknown},
          false,
          Ask::nothing,
          PendingLine{2, std::nullopt, QStringLiteral("What is your biggest weakness?")}},
         true},
        {"an unknown line never continues the pending one",
         PendingLine{1, 0, QStringLiteral("What is Kafka?")},
         {QStringLiteral("and how does it scale"), unknown, 2, 3},
         {{QStringLiteral("and how does it scale"), unknown},
          false,
          Ask::nothing,
          PendingLine{3, std::nullopt, QStringLiteral("and how does it scale")}}},
        {"unlabelled lines are the interviewer's",
         PendingLine{2, std::nullopt, kLead},
         {kAsk, std::nullopt, 2.5, 4},
         {{kLeadAndAsk, std::nullopt},
          true,
          Ask::newCard,
          PendingLine{4, std::nullopt, kLeadAndAsk}}},
        {"a continued question re-asks its card instead of opening one",
         PendingLine{1, 0, QStringLiteral("What is Kafka?")},
         {QStringLiteral("and how does it scale"), interviewer, 2, 3},
         {{QStringLiteral("What is Kafka? and how does it scale"), interviewer},
          true,
          Ask::sameCard,
          PendingLine{3, 0, QStringLiteral("What is Kafka? and how does it scale")}}},
        {"a pending line without a transcript is not continued",
         leadEndingAt(2),
         {kAsk, interviewer, 3, 4},
         {{kAsk, interviewer}, false, Ask::newCard, PendingLine{4, std::nullopt, kAsk}},
         true},
    };
    const QuestionDetectorService detector;
    for (const StepCase& row : table) {
        // The row's name is printed with a failure inside this scope. The checks are EXPECT, so
        // one failing row does not hide those after it.
        SCOPED_TRACE(row.name);
        const QuestionStep step = buildQuestion(
            HeardLine{
                .heard = row.heard, .pending = row.pending, .transcriptEmpty = row.transcriptEmpty},
            detector);
        // The line compares both text and speaker label, so a merge that kept the words but lost
        // the label would fail here.
        EXPECT_EQ(step.line, row.expected.line);
        EXPECT_EQ(step.merges, row.expected.merges);
        EXPECT_EQ(step.ask, row.expected.ask);
        // The next pending line ends where the heard line ended and holds the merged text, which
        // lets a third line continue the same question.
        EXPECT_EQ(step.pending, row.expected.pending);
    }
}

}  // namespace
}  // namespace tandiq::test
