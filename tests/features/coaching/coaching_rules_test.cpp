/*
 * Checks the pure rules of coaching without a database: which spoken lines are echoes of the
 * interviewer, which question each remaining line answers, how a session score is averaged and how
 * status names are parsed. The pairing cases form a table that runs through dropEcho and then
 * pairAnswers, in that order, so one expected list covers both rules. Small helpers build times,
 * lines and long texts from plain numbers to keep the table readable.
 */
#include <gmock/gmock.h>

#include "features/coaching/domain/coach_status.h"
#include "features/coaching/domain/coaching_rules.h"
#include "features/practice/qstring_printer.h"

namespace tandiq {

// Lets a failed comparison print the question and the answer. The test library finds it by
// argument-dependent lookup, which is why it stands outside the test namespace.
inline void PrintTo(const AnswerPair& pair, std::ostream* os) {
    *os << "(" << pair.question.toStdString() << " -> " << pair.spoken.toStdString() << ")";
}

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// 10:00:00 on one day, moved by seconds (fractions allowed).
QDateTime at(double seconds) {
    static const QDateTime ten = QDateTime::fromSecsSinceEpoch(1767261600);
    // The cast cuts the offset to whole milliseconds, the finest step the window cases can use.
    return ten.addMSecs(static_cast<qint64>(seconds * 1000));
}

// The aggregate takes the end before the start, the reverse of what one might expect. said(10,
// "alpha", 2) is a line from 10 to 12 seconds.
SpokenLine said(double start, const char* text, double length = 1) {
    return SpokenLine{at(start + length), at(start), QString::fromUtf8(text)};
}

// The numbered words are all different, so a cut at the wrong place changes the text: words(3) is
// "w0 w1 w2". A wider gap tests that blanks are collapsed before words are counted.
QString words(int count, const QString& gap = QStringLiteral(" ")) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list.push_back(QStringLiteral("w%1").arg(i));
    }
    return list.join(gap);
}

// The candidate's lines go through the echo rule, then are paired, as the
// coaching job does with a recording.
struct PairingCase {
    // The name is printed when the case fails. The expected pairs are compared in order, and a
    // question without an answer must still appear with an empty one.
    const char* name;
    std::vector<AskedQuestion> questions;
    std::vector<InterviewerLine> interviewer;
    std::vector<SpokenLine> spoken;
    std::vector<AnswerPair> expected;
};

std::vector<PairingCase> pairingCases() {
    // Question windows, traced with the repeat case: asked at 0, repeated at 40 and followed by
    // another question at 120, the first window runs from -3 up to but not including 117. The line
    // at 116.9 therefore belongs to the first question and the one at 117 to the second. The
    // repeat at 40 is matched despite its outer blanks and opens no window of its own.
    const QString q1 = QStringLiteral("What is Kafka?");
    const QString q2 = QStringLiteral("Why streaming?");
    // The last two cases guard the word counting across several interviewer lines. A word must
    // stay matchable near an early line after a later line says it again, and a double "no" in one
    // line must not count towards the unrelated word "tell", which is only heard about 100 seconds
    // later.
    return {
        {"no questions pair nothing", {}, {}, {said(0, "hello there")}, {}},
        {"a repeat merges into the first; windows open 3 s early and close 3 s before the next",
         {{at(0), q1}, {at(40), QStringLiteral("  What is Kafka?  ")}, {at(120), q2}},
         {},
         {said(-3, "first"), said(116.9, "still first"), said(117, "second")},
         {{q1, QStringLiteral("first still first")}, {q2, QStringLiteral("second")}}},
        {"questions are taken in asking order",
         {{at(60), q2}, {at(0), q1}},
         {},
         {said(1, "one"), said(61, "two")},
         {{q1, QStringLiteral("one")}, {q2, QStringLiteral("two")}}},
        {"a line 4 s before the first question answers nothing",
         {{at(0), q1}},
         {},
         {said(-4, "early"), said(5, " late ")},
         {{q1, QStringLiteral("late")}}},
        {"a question nobody answered gets an empty answer",
         {{at(0), q1}, {at(60), q2}},
         {},
         {said(70, "only the second")},
         {{q1, QString()}, {q2, QStringLiteral("only the second")}}},
        {"lines join in start order, whitespace runs become one blank",
         {{at(0), q1}},
         {},
         {said(9, "b\t\n c"), said(2, "a  ")},
         {{q1, QStringLiteral("a b c")}}},
        {"251 words keep the first 250 and an ellipsis",
         {{at(0), q1}},
         {},
         {SpokenLine{at(2), at(1), words(251)}},
         {{q1, words(250) + QStringLiteral(" ...")}}},
        {"250 words stay whole",
         {{at(0), q1}},
         {},
         {SpokenLine{at(2), at(1), words(250, QStringLiteral("   "))}},
         {{q1, words(250)}}},
        {"a line of punctuation only is dropped",
         {{at(0), q1}},
         {},
         {said(1, "... ?!"), said(3, "real")},
         {{q1, QStringLiteral("real")}}},
        {"a one-word echo of the interviewer is dropped",
         {{at(0), q1}},
         {{at(4), QStringLiteral("Yes, tell me more")}},
         {said(3, "Yes")},
         {{q1, QString()}}},
        {"a short line without interviewer words nearby stays",
         {{at(0), q1}},
         {{at(30), QStringLiteral("yes")}},
         {said(3, "yes")},
         {{q1, QStringLiteral("yes")}}},
        {"three of five words heard is an echo",
         {{at(0), q1}},
         {{at(5), QStringLiteral("use Kafka streaming")}},
         {said(5, "I use Kafka for streaming")},
         {{q1, QString()}}},
        {"two of five words heard is not",
         {{at(0), q1}},
         {{at(5), QStringLiteral("Kafka streaming")}},
         {said(5, "I use Kafka for streaming")},
         {{q1, QStringLiteral("I use Kafka for streaming")}}},
        {"case and punctuation do not count, apostrophes do",
         {{at(0), q1}},
         {{at(5), QStringLiteral("DON'T")}},
         {said(5, "don't!"), said(20, "dont")},
         {{q1, QStringLiteral("dont")}}},
        {"the window reaches 2 s before the start and 5 s after the end, both included",
         {{at(0), q1}},
         {{at(8), QStringLiteral("alpha")},
          {at(27), QStringLiteral("beta")},
          {at(46.001), QStringLiteral("delta")}},
         {said(10, "alpha", 2), said(20, "beta", 2), said(40, "delta", 1)},
         {{q1, QStringLiteral("delta")}}},
        {"words the interviewer says again in a later line still match the earlier one",
         {{at(0), q1}},
         {{at(0), QStringLiteral("Tell me more")}, {at(30), QStringLiteral("Yes, tell me")}},
         {said(1, "tell me more"), said(31, "yes, tell me"), said(60, "I like tests")},
         {{q1, QStringLiteral("I like tests")}}},
        {"a word said twice in one interviewer line matches only itself",
         {{at(0), q1}},
         {{at(0), QStringLiteral("No, no")}, {at(100), QStringLiteral("tell me")}},
         {said(1, "tell"), said(101, "tell me")},
         {{q1, QStringLiteral("tell")}}},
    };
}

TEST(PairingTest, EchoesAreDroppedAndLinesPairedWithTheirQuestions) {
    for (const PairingCase& test : pairingCases()) {
        // The interviewer's lines matter only in this step. A question whose lines are all dropped
        // here still reaches the pairing and ends up with an empty answer.
        const std::vector<SpokenLine> kept = dropEcho(test.spoken, test.interviewer);
        EXPECT_THAT(pairAnswers(test.questions, kept), ElementsAreArray(test.expected))
            << test.name;
    }
}

// Because the order is kept here, the start order inside a joined answer has to come from
// pairAnswers.
TEST(PairingTest, EchoDropKeepsTheGivenOrder) {
    // The later line comes first, so any sorting would show, and with no interviewer lines nothing
    // can be an echo.
    const std::vector<SpokenLine> lines{said(9, "later"), said(1, "sooner")};
    EXPECT_EQ(dropEcho(lines, {}), lines);
}

TEST(SessionScoreTest, IsTheMeanOfThePresentScores) {
    // A missing score leaves the count as well as the sum: 15 over 2 is 7.5, where counting it as
    // zero would give 5. With no score present there is no mean, so the result is empty and not 0.
    EXPECT_EQ(sessionScore({7, std::nullopt, 8}), 7.5);
    EXPECT_EQ(sessionScore({std::nullopt}), std::nullopt);
    EXPECT_EQ(sessionScore({}), std::nullopt);
    // 20 / 3 has no exact binary form, so this comparison allows for rounding; 7.5 has one and can
    // be compared directly.
    EXPECT_DOUBLE_EQ(*sessionScore({7, 7, 6}), 20.0 / 3);
}

TEST(CoachStatusTest, ParsesTheStoredNamesExactly) {
    // The flag beside each status is the expected isUnfinished. liveLines counts as unfinished,
    // while failed and noMic count as finished although neither is done.
    const std::vector<std::pair<CoachStatus, bool>> values{
        {CoachStatus::pending, true},  {CoachStatus::transcribing, true},
        {CoachStatus::coaching, true}, {CoachStatus::done, false},
        {CoachStatus::failed, false},  {CoachStatus::noMic, false},
        {CoachStatus::liveLines, true}};
    for (const auto& [status, unfinished] : values) {
        // Going through the name and back catches a status whose name the parser does not know, or
        // two that share a name.
        EXPECT_EQ(parseCoachStatus(coachStatusName(status)), status);
        EXPECT_EQ(isUnfinished(status), unfinished) << coachStatusName(status).toStdString();
    }
    EXPECT_EQ(coachStatusName(CoachStatus::liveLines), QStringLiteral("liveLines"));
    // Parsing respects case, and an unknown or missing name gives nothing instead of falling back
    // to some status.
    EXPECT_EQ(parseCoachStatus(QStringLiteral("LiveLines")), std::nullopt);
    EXPECT_EQ(parseCoachStatus(QStringLiteral("Done")), std::nullopt);
    EXPECT_EQ(parseCoachStatus(QStringLiteral("reviewing")), std::nullopt);
    EXPECT_EQ(parseCoachStatus(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace test
}  // namespace tandiq
