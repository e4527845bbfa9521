/*
 * Works out local calendar days for the practice rules: where a day starts, whether a skill may
 * rise a level, and how long a run of practice days is. The level and streak rules first turn each
 * timestamp into a date in the zone of `now`, so times written in different zones land on one
 * calendar.
 */
#include <QTimeZone>
#include <set>

#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace {

// `time` seen in the zone that `reference` is written in, so both name the
// same local calendar.
QDateTime inZoneOf(const QDateTime& time, const QDateTime& reference) {
    switch (reference.timeSpec()) {
        case Qt::LocalTime:
            return time.toLocalTime();
        case Qt::UTC:
            return time.toUTC();
        case Qt::OffsetFromUTC:
            return time.toOffsetFromUtc(reference.offsetFromUtc());
        case Qt::TimeZone:
            return time.toTimeZone(reference.timeZone());
    }
    return time;
}

QDate localDate(const QDateTime& time, const QDateTime& reference) {
    return inZoneOf(time, reference).date();
}

}  // namespace

QDateTime dayOf(const QDateTime& time) {
    switch (time.timeSpec()) {
        case Qt::TimeZone:
            // startOfDay gives the first moment of the date, which is later than 00:00 where a
            // clock change skips midnight.
            return time.date().startOfDay(time.timeZone());
        case Qt::OffsetFromUTC:
            return time.date().startOfDay(Qt::OffsetFromUTC, time.offsetFromUtc());
        case Qt::UTC:
        case Qt::LocalTime:
            break;
    }
    return time.date().startOfDay(time.timeSpec());
}

bool canLevelUp(const std::vector<LevelEvidence>& evidence, int level,
                const std::optional<QDateTime>& levelSince, const QDateTime& now) {
    if (level >= 5) {
        return false;
    }
    // Without a `levelSince` there is no same-day limit.
    if (levelSince && localDate(*levelSince, now) == now.date()) {
        return false;
    }
    if (evidence.size() < 3) {
        return false;
    }
    int sum = 0;
    std::set<QDate> days;
    for (std::size_t i = 0; i < 3; ++i) {
        sum += evidence[i].score;
        // Equal dates merge in the set, so three answers on one day count as one day. Scores 9, 7
        // and 5 over two days pass, with a sum of exactly 21.
        days.insert(localDate(evidence[i].day, now));
    }
    // Compared in whole numbers: a mean of at least 7.0 is a sum of at least 21.
    return sum >= 21 && days.size() >= 2;
}

int practiceStreak(const std::vector<QDateTime>& times, const QDateTime& now) {
    std::set<QDate> days;
    for (const QDateTime& time : times) {
        days.insert(localDate(time, now));
    }
    QDate day = now.date();
    // A day with no practice yet does not end the run: with practice on the 3rd, 4th and 5th, the
    // streak on the 6th is still 3.
    if (!days.contains(day)) {
        day = day.addDays(-1);
    }
    int streak = 0;
    while (days.contains(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

}  // namespace tandiq
