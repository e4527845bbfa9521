#include <gtest/gtest.h>
#include <QDateTime>
#include <ctime>
#include <thread>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {
namespace {

// Runs `body` on a thread of its own with TZ set to `zone`, then restores TZ.
// The conversion keeps its zone per thread, so a new thread sees the new zone.
template <class F>
void inZone(const char* zone, F body) {
    const QByteArray previous = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    tzset();
    std::thread(body).join();
    if (hadZone) {
        qputenv("TZ", previous);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

// A local time binds as the instant Qt gives it, also next to and inside a
// change of offset (the hour that is skipped and the hour that comes twice).
TEST(SqlValueTest, LocalTimesBindAsTheirInstantInEveryZone) {
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        inZone(zone, [zone] {
            std::vector<QDateTime> times;
            for (int hour = 0; hour < 24 * 366; hour += 7) {
                times.push_back(QDateTime(QDate(2025, 1, 1), QTime(0, 17, 3)).addSecs(hour * 3600));
            }
            for (const QTime at : {QTime(1, 59, 59), QTime(2, 0), QTime(2, 30), QTime(3, 0)}) {
                times.push_back(QDateTime(QDate(2025, 3, 30), at));   // Europe: skipped
                times.push_back(QDateTime(QDate(2025, 10, 26), at));  // Europe: twice
                times.push_back(QDateTime(QDate(2025, 3, 9), at));    // America: skipped
                times.push_back(QDateTime(QDate(2025, 11, 2), at));   // America: twice
                times.push_back(QDateTime(QDate(2025, 4, 6), at));    // Lord Howe: half an hour
            }
            for (const QDateTime& time : times) {
                ASSERT_EQ(time.timeSpec(), Qt::LocalTime);
                if (!time.isValid()) {  // a time the clocks skip, in the zones that skip it
                    EXPECT_TRUE(SqlValue(time).isNull());
                    continue;
                }
                EXPECT_EQ(SqlValue(time).toInt64(), time.toSecsSinceEpoch())
                    << zone << " " << time.toString(Qt::ISODate).toStdString();
            }
            EXPECT_TRUE(SqlValue(QDateTime()).isNull());
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(1741348800, Qt::UTC);
            EXPECT_EQ(SqlValue(utc).toInt64(), 1741348800);
        });
    }
}

}  // namespace
}  // namespace tandiq
