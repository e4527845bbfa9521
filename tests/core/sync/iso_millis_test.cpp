/*
 * Holds isoUtcMillis and millisFromIso to QDateTime and to each other. The first is compared with
 * Qt's own text over instants spread across the years 1 to 9999 and just outside them, then its
 * output is read back, and a table of literals covers the other forms that are read or refused.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/sync/iso_millis.h"

namespace tandiq {
namespace {

QString writtenByQt(qint64 millis) {
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Instants of the years 1 to 9999, their edges, before and after the epoch.
std::vector<qint64> instants() {
    std::vector<qint64> all = {0,
                               -1,
                               1,
                               -86400000,
                               1740820502417,
                               951782400000,      // 2000-02-29
                               4107542399999,     // 2100-02-28T23:59:59.999
                               253402300799999,   // 9999-12-31T23:59:59.999
                               -62135596800000};  // 0001-01-01
    for (qint64 step = 0; step < 4000; ++step) {
        // The stride is about two and a half years, and the last of the 4000 steps gives
        // 253322119986765, still inside year 9999. The remainder term varies the milliseconds.
        all.push_back(-62135596800000 + step * 78884150234 + step % 1000);
    }
    return all;
}

TEST(IsoMillisTest, WrittenTimesAreThoseOfQDateTime) {
    std::vector<qint64> all = instants();
    // Just past the years 1 to 9999.
    all.push_back(253402300800000);
    all.push_back(-62135596800001);
    for (const qint64 millis : all) {
        EXPECT_EQ(isoUtcMillis(millis), writtenByQt(millis)) << millis;
    }
}

TEST(IsoMillisTest, WrittenTimesReadBackAsTheSameInstant) {
    for (const qint64 millis : instants()) {
        const QString written = isoUtcMillis(millis);
        EXPECT_EQ(millisFromIso(written), millis) << written.toStdString();
        // Z and +00:00 name the same offset, so both spellings must give the same instant.
        QString withOffset = written;
        withOffset.replace(QLatin1Char('Z'), QStringLiteral("+00:00"));
        EXPECT_EQ(millisFromIso(withOffset), millis) << withOffset.toStdString();
    }
}

TEST(IsoMillisTest, ReadTimesInEveryForm) {
    struct Case {
        const char* text;
        std::optional<qint64> millis;
    };
    // Digits past the third are cut, so .4179 gives 417 ms, while .4 means 400 ms. An offset is
    // subtracted: 10:15 at +01:00 is 09:15 UTC. Surrounding spaces are accepted, but impossible
    // dates, a point without digits and trailing letters give no value.
    for (const Case& each : {
             Case{"2024-02-29T12:00:00Z", 1709208000000},
             Case{"2025-03-01T09:15:02.4179Z", 1740820502417},
             Case{"2025-03-01T09:15:02.4+00:00", 1740820502400},
             Case{" 2025-03-01T09:15:02.417Z ", 1740820502417},
             Case{"2025-03-01T10:15:02.417+01:00", 1740820502417},
             Case{"2025-03-01T08:15:02.417-01:00", 1740820502417},
             Case{"2023-02-29T12:00:00Z", std::nullopt},
             Case{"2025-13-01T00:00:00Z", std::nullopt},
             Case{"2025-03-01T09:15:02.Z", std::nullopt},
             Case{"2025-03-01T09:15:02.417Zulu", std::nullopt},
             Case{"2025-0a-01T09:15:02Z", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(millisFromIso(each.text), each.millis) << each.text;
    }
}

}  // namespace
}  // namespace tandiq
