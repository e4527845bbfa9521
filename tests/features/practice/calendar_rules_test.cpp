/*
 * Pins down the calendar and score rules behind practice: where a day begins, when a skill may
 * rise a level, how long a streak is, and which scores enter an average. The rules take the
 * current time as an argument, so the cases pass fixed instants and do not depend on the machine's
 * clock or zone. Level and streak cases are tables, each run by a single parameterised body. Much
 * of the data sits close to midnight or a clock change, where counting elapsed hours and counting
 * local dates give different answers.
 */
#include <gmock/gmock.h>
#include <QTimeZone>

#include "features/practice/domain/practice_rules.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

// Constants at namespace scope are initialised in the order they stand in a file, so the zones
// must come before the dates further down that are built from them.
const QTimeZone kBerlin("Europe/Berlin");
const QTimeZone kNewYork("America/New_York");
const QTimeZone kTokyo("Asia/Tokyo");

// The year is fixed at 2026, which the clock-change cases rely on. A case that needs another year
// has to build its QDateTime directly.
QDateTime at(QTimeZone zone, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), zone);
}

QDateTime berlin(int month, int day, int hour, int minute = 0) {
    return at(kBerlin, month, day, hour, minute);
}

TEST(DayOfTest, IsLocalMidnightOfTheSameDay) {
    // Berlin skips an hour on this date, so midnight and 17:45 have different UTC offsets. Going
    // back 17 h 45 min of elapsed time would land at 23:00 on 28 March, not at midnight.
    const QDateTime day = dayOf(berlin(3, 29, 17, 45));
    EXPECT_EQ(day, berlin(3, 29, 0));
    // QDateTime equality compares instants, so the line before would also pass for the same moment
    // expressed in UTC. The zone needs its own check.
    EXPECT_EQ(day.timeZone(), kBerlin);
    EXPECT_EQ(dayOf(berlin(3, 29, 0, 0)), dayOf(berlin(3, 29, 23, 59)));
    EXPECT_NE(dayOf(berlin(3, 29, 23, 59)), dayOf(berlin(3, 30, 0, 0)));
}

// One row of the level-up table: the newest answers with their scores, the current level and when
// it was reached, and whether a rise is expected. An empty levelSince means no earlier raise can
// hold the skill back.
struct LevelCase {
    const char* name;
    std::vector<std::pair<QDateTime, int>> evidence;  // newest first
    int level;
    std::optional<QDateTime> levelSince;
    bool rises;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failing row show up by its name.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

// Later than kToday and kYesterday, so those answers lie in the past. Its zone, Berlin, is also
// the one in which the level cases count days.
const QDateTime kNow = berlin(6, 10, 18);

class LevelUpTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelUpTest, FollowsTheRule) {
    const LevelCase& c = GetParam();
    // The order of the row is kept, because the rule looks at the newest three answers and expects
    // them at the front.
    std::vector<LevelEvidence> evidence;
    for (const auto& [day, score] : c.evidence) {
        evidence.push_back(LevelEvidence{day, score});
    }
    EXPECT_EQ(canLevelUp(evidence, c.level, c.levelSince, kNow), c.rises);
}

// Rows repeat this value for several answers of one day. Answers with the same instant still count
// separately towards the three that are needed.
const QDateTime kToday = berlin(6, 10, 9);
const QDateTime kYesterday = berlin(6, 9, 9);

// A rise needs three answers with a mean of at least 7 on at least two local days, a level below 5
// and no raise earlier today. Scores 8, 7, 6 sum to 21, a mean of exactly 7; 7, 7, 6 sum to 20,
// about 6.67, and fail. The two levelSince rows are ten minutes apart, 23:55 and 00:05, and differ
// only in the date.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelUpTest,
    ::testing::Values(
        LevelCase{
            "SevensOverTwoDaysRise", {{kToday, 7}, {kToday, 7}, {kYesterday, 7}}, 2, {}, true},
        LevelCase{"SevensOnOneDayDoNot", {{kToday, 7}, {kToday, 7}, {kToday, 7}}, 2, {}, false},
        LevelCase{
            "MeanOfExactlySevenRises", {{kToday, 8}, {kToday, 7}, {kYesterday, 6}}, 2, {}, true},
        LevelCase{
            "MeanJustBelowSevenDoesNot", {{kToday, 7}, {kToday, 7}, {kYesterday, 6}}, 2, {}, false},
        LevelCase{"FewerThanThreeDoNot", {{kToday, 10}, {kYesterday, 10}}, 1, {}, false},
        // Only the newest three count: an older answer on another day adds no day.
        LevelCase{"AFourthAnswerDoesNotCount",
                  {{kToday, 9}, {kToday, 9}, {kToday, 9}, {kYesterday, 9}},
                  1,
                  {},
                  false},
        LevelCase{
            "LevelFiveNeverRises", {{kToday, 10}, {kToday, 10}, {kYesterday, 10}}, 5, {}, false},
        LevelCase{
            "LevelFourRisesToFive", {{kToday, 10}, {kToday, 10}, {kYesterday, 10}}, 4, {}, true},
        LevelCase{"RaisedEarlierTodayDoesNotRiseAgain",
                  {{kToday, 9}, {kToday, 9}, {kYesterday, 9}},
                  2,
                  berlin(6, 10, 0, 5),
                  false},
        LevelCase{"RaisedYesterdayMayRiseToday",
                  {{kToday, 9}, {kToday, 9}, {kYesterday, 9}},
                  2,
                  berlin(6, 9, 23, 55),
                  true},
        // Two minutes apart, but on both sides of local midnight.
        LevelCase{"AnswersAcrossMidnightAreTwoDays",
                  {{berlin(6, 10, 0, 1), 7}, {berlin(6, 9, 23, 59), 7}, {berlin(6, 9, 23, 58), 7}},
                  1,
                  {},
                  true},
        // 23:30 and 00:30 UTC are one evening in New York, but the days are
        // counted in the zone of now (Berlin): 01:30 and 02:30, one day.
        LevelCase{"DaysAreThoseOfTheCurrentZone",
                  {{QDateTime(QDate(2026, 6, 10), QTime(0, 30), Qt::UTC), 8},
                   {QDateTime(QDate(2026, 6, 9), QTime(23, 30), Qt::UTC), 8},
                   {QDateTime(QDate(2026, 6, 9), QTime(23, 0), Qt::UTC), 8}},
                  1,
                  {},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StreakCase {
    const char* name;
    std::vector<QDateTime> times;
    // Set per row because it supplies both the day to count back from and the zone that turns the
    // instants into dates.
    QDateTime now;
    int streak;
};
void PrintTo(const StreakCase& c, std::ostream* os) {
    *os << c.name;
}

class StreakTest : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakTest, CountsLocalDays) {
    // The count runs back from today, or from yesterday if today has no answer yet, and stops at
    // the first gap. Answers on 10, 9 and 7 June give 2, because 8 June is missing.
    EXPECT_EQ(practiceStreak(GetParam().times, GetParam().now), GetParam().streak);
}

// In the spring row the last answer, at 12:00, is later than its now of 09:00 and still counts,
// since only the date matters. In Tokyo 14:30 and 15:30 UTC are 23:30 on 1 June and 00:30 on 2
// June, hence two days from the same data that gives one in New York.
INSTANTIATE_TEST_SUITE_P(
    Table, StreakTest,
    ::testing::Values(
        StreakCase{"NoAnswers", {}, kNow, 0},
        StreakCase{"TodayYesterdayAndThreeDaysAgo",
                   {berlin(6, 10, 8), berlin(6, 9, 8), berlin(6, 7, 8)},
                   kNow,
                   2},
        StreakCase{"YesterdayAndTheDayBefore", {berlin(6, 9, 8), berlin(6, 8, 8)}, kNow, 2},
        StreakCase{"LastAnswerTwoDaysAgo", {berlin(6, 8, 8), berlin(6, 7, 8)}, kNow, 0},
        StreakCase{"DuplicatesAndAnyOrder",
                   {berlin(6, 8, 8), berlin(6, 10, 8), berlin(6, 9, 8), berlin(6, 10, 9)},
                   kNow,
                   3},
        // Across local midnight: ten minutes before and after are two days.
        StreakCase{"AcrossLocalMidnight",
                   {berlin(6, 9, 23, 50), berlin(6, 10, 0, 10)},
                   berlin(6, 10, 0, 30),
                   2},
        StreakCase{"MonthAndYearRollOver",
                   {at(kBerlin, 1, 1, 10), QDateTime(QDate(2025, 12, 31), QTime(10, 0), kBerlin),
                    QDateTime(QDate(2025, 12, 30), QTime(10, 0), kBerlin)},
                   at(kBerlin, 1, 1, 20),
                   3},
        // Spring forward (a 23-hour day): a day of 24 hours stepped back from
        // midnight would skip 29 March.
        StreakCase{"OverTheSpringClockChange",
                   {berlin(3, 27, 12), berlin(3, 28, 12), berlin(3, 29, 12), berlin(3, 30, 12)},
                   berlin(3, 30, 9),
                   4},
        // Fall back (a 25-hour day).
        StreakCase{"OverTheAutumnClockChange",
                   {berlin(10, 24, 12), berlin(10, 25, 2, 30), berlin(10, 26, 12)},
                   berlin(10, 26, 13),
                   3},
        // The same two instants an hour apart: two days in Tokyo, one evening
        // in New York, where the candidate now lives.
        StreakCase{"InTokyo",
                   {QDateTime(QDate(2026, 6, 1), QTime(14, 30), Qt::UTC),
                    QDateTime(QDate(2026, 6, 1), QTime(15, 30), Qt::UTC)},
                   at(kTokyo, 6, 2, 9),
                   2},
        StreakCase{"AfterMovingToNewYork",
                   {QDateTime(QDate(2026, 6, 1), QTime(14, 30), Qt::UTC),
                    QDateTime(QDate(2026, 6, 1), QTime(15, 30), Qt::UTC)},
                   at(kNewYork, 6, 1, 20),
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// A skipped question made here still carries a score, so a test can show that the skipped flag
// alone keeps it out of the average.
PracticeQuestion scored(int score, bool skipped = false) {
    PracticeQuestion question;
    question.feedback = AnswerFeedback{score, {}, {}, std::nullopt};
    question.skipped = skipped;
    return question;
}

TEST(AverageOfTest, AveragesScoredQuestionsThatWereNotSkipped) {
    PracticeQuestion unscored;
    // No usable score gives an empty result, not 0, which would read as a very bad average.
    EXPECT_EQ(averageOf({}), std::nullopt);
    EXPECT_EQ(averageOf({unscored, scored(9, true)}), std::nullopt);
    // (7 + 8) / 2 = 7.5. Counting the skipped 2 would give about 5.67, and counting the unscored
    // question as zero would give 5.
    EXPECT_EQ(averageOf({scored(7), scored(8), scored(2, true), unscored}), 7.5);
    // 29 / 4 = 7.25 has an exact binary form, so comparing with plain equality is sound; integer
    // division would show up as 7.
    EXPECT_EQ(averageOf({scored(7), scored(7), scored(7), scored(8)}), 7.25);
}

}  // namespace
}  // namespace tandiq::test
