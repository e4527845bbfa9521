/*
 * Pins the texts of formatDate() in US English with a 12-hour clock. The date and time are written
 * as the given QDateTime holds them, not converted to the zone of the machine, so these tests give
 * the same result anywhere.
 */
#include "core/l10n/date_format.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace tandiq {
namespace {

TEST(DateFormat, SkeletonsInUsEnglishWithPlainBlanks) {
    // Day and hour carry no leading zero but minutes do: 14:05 on the 7th becomes "7" and "2:05
    // PM".
    const QDateTime afternoon(QDate(2025, 3, 7), QTime(14, 5), Qt::UTC);
    EXPECT_EQ(formatDate(afternoon, DateForm::yMMMd), "Mar 7, 2025");
    EXPECT_EQ(formatDate(afternoon, DateForm::yMMMEd), "Fri, Mar 7, 2025");
    // ICU puts U+202F before PM; the screens show a plain blank.
    EXPECT_EQ(formatDate(afternoon, DateForm::yMMMdWithTime), "Mar 7, 2025 2:05 PM");
    EXPECT_EQ(formatDate(afternoon, DateForm::yMMMEdWithTime), "Fri, Mar 7, 2025 2:05 PM");
    const QDateTime evening(QDate(2026, 12, 15), QTime(20, 15), Qt::UTC);
    EXPECT_EQ(formatDate(evening, DateForm::yMMMdWithTime), "Dec 15, 2026 8:15 PM");
}

TEST(DateFormat, MidnightAndNoonUseTwelve) {
    // Hours 0 and 12 both print as 12 and differ only in AM and PM; a plain remainder by 12 would
    // print 0.
    EXPECT_EQ(
        formatDate(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC), DateForm::yMMMdWithTime),
        "Jan 1, 2025 12:00 AM");
    EXPECT_EQ(
        formatDate(QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC), DateForm::yMMMdWithTime),
        "Jan 1, 2025 12:00 PM");
}

TEST(DateFormat, WritesTheMomentsOwnWallClock) {
    // 23:30 in Tokyo is 14:30 in UTC, so a conversion would show 2:30 PM.
    const QDateTime inTokyo(QDate(2025, 3, 7), QTime(23, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(formatDate(inTokyo, DateForm::yMMMEdWithTime), "Fri, Mar 7, 2025 11:30 PM");
    const QDateTime offset(QDate(2024, 2, 29), QTime(9, 1), Qt::OffsetFromUTC, -5 * 3600);
    EXPECT_EQ(formatDate(offset, DateForm::yMMMEd), "Thu, Feb 29, 2024");
}

TEST(DateFormat, InvalidMomentGivesEmptyText) {
    EXPECT_EQ(formatDate(QDateTime(), DateForm::yMMMd), "");
}

}  // namespace
}  // namespace tandiq
