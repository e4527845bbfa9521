/*
 * Converts between milliseconds since the epoch and ISO-8601 text. Both directions split an
 * instant into a day number and the milliseconds within that day, and the two calendar functions
 * turn day numbers into dates and back. Text or times outside the usual form fall through to
 * QDateTime. The functions share only constants, so calls do not depend on one another.
 */
#include "core/sync/iso_millis.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tandiq {
namespace {

// Every change of a push and of a pull carries one of these times, so the
// usual forms (UTC, years 1 to 9999) are written and read here by
// arithmetic; anything else goes through QDateTime, which gives the same
// results for the usual forms too.

constexpr qint64 kMillisPerDay = 86400000;
// 0001-01-01 and 10000-01-01 in days since the epoch.
constexpr qint64 kFirstDay = -719162;
// The end is exclusive: 9999-12-31 is day 2932896, the last one with a four-digit year.
constexpr qint64 kEndDay = 2932897;

struct Civil {
    qint64 year;
    int month;
    int day;
};

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
qint64 daysFromCivil(Civil date) {
    // Years are counted from March, which puts the leap day at the end of the year. 1970-01-01
    // therefore belongs to year 1969, with day of year 306.
    const qint64 year = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first to round down; year -1
    // belongs to era -1, not 0.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // With March as 0, the formula gives the days before each month: 0 for March, 31 for April, 61
    // for May.
    const qint64 dayOfYear =
        (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and the epoch. For
    // 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of daysFromCivil. Day 0 gives era 4, day 135080 of the era, year 369 and day of year
// 306, which is shifted month 10, day 1: January 1970.
Civil civilFromDays(qint64 days) {
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365; otherwise they would add up and push late
    // days of an era into the next year.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The month indexes the table, so it must be from 1 to 12. February has 29 days in 2000 but 28 in
// 1900.
int daysInMonth(qint64 year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads `count` decimal digits at `at`; none when any is not a digit.
std::optional<int> digits(const QString& text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS", an optional fraction, then "Z" or "+00:00"; none
// for any other text, which QDateTime then reads.
std::optional<qint64> readUsualForm(const QString& text) {
    // The length is tested first, because the reads up to position 19 below need at least 20
    // characters.
    if (text.size() < 20 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' ||
        text.at(13) != u':' || text.at(16) != u':') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    // The month range is tested before daysInMonth is called with it. A second of 60 is refused
    // here and left to QDateTime.
    if (!year || !month || !day || !hour || !minute || !second || *year < 1 || *month < 1 ||
        *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    qsizetype at = 19;
    int millis = 0;
    if (text.at(at) == u'.') {
        ++at;
        int scale = 100;
        const qsizetype first = at;
        // The scale runs 100, 10, 1, then 0, so digits after the third add nothing: ".5" gives 500
        // and ".4179" gives 417.
        while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
            millis += scale * (text.at(at).unicode() - u'0');
            scale /= 10;
            ++at;
        }
        if (at == first) {
            return std::nullopt;
        }
    }
    const QStringView zone = QStringView(text).mid(at);
    if (zone != u"Z" && zone != u"+00:00") {
        return std::nullopt;
    }
    const qint64 days = daysFromCivil({*year, *month, *day});
    return days * kMillisPerDay + ((*hour * 60 + *minute) * 60 + *second) * 1000LL + millis;
}

// Fills from the right with leading zeros, 7 in two places as "07", and moves out past the field.
// The value must not be negative.
void appendDigits(QChar*& out, qint64 value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QLatin1Char(static_cast<char>('0' + value % 10));
        value /= 10;
    }
    out += count;
}

}  // namespace

QString isoUtcMillis(qint64 millis) {
    // Rounds down for times before 1970 as well: -1 is day -1 with 86399999 milliseconds left, so
    // it reads 1969-12-31T23:59:59.999Z.
    const qint64 day = millis >= 0 ? millis / kMillisPerDay : (millis + 1) / kMillisPerDay - 1;
    if (day < kFirstDay || day >= kEndDay) {
        return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(Qt::ISODateWithMs);
    }
    const Civil date = civilFromDays(day);
    const qint64 ofDay = millis - day * kMillisPerDay;
    // The text starts uninitialised, so the writes below have to fill exactly 24 characters.
    QString text(24, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](char c) { *out++ = QLatin1Char(c); };
    appendDigits(out, date.year, 4);
    put('-');
    appendDigits(out, date.month, 2);
    put('-');
    appendDigits(out, date.day, 2);
    put('T');
    appendDigits(out, ofDay / 3600000, 2);
    put(':');
    appendDigits(out, ofDay / 60000 % 60, 2);
    put(':');
    appendDigits(out, ofDay / 1000 % 60, 2);
    put('.');
    appendDigits(out, ofDay % 1000, 3);
    put('Z');
    return text;
}

std::optional<qint64> millisFromIso(const QString& text) {
    if (const std::optional<qint64> usual = readUsualForm(text)) {
        return usual;
    }
    // Qt rounds a fraction longer than milliseconds; the instant is rounded down.
    static const QRegularExpression fraction(QStringLiteral("\\.(\\d+)"));
    QString normalised = text.trimmed();
    const QRegularExpressionMatch match = fraction.match(normalised);
    if (match.hasMatch()) {
        // Brings the fraction to three digits, so there is nothing left to round: "4" becomes
        // "400" and "41799" becomes "417".
        const QString digits = (match.captured(1) + QStringLiteral("000")).left(3);
        normalised.replace(match.capturedStart(1), match.capturedLength(1), digits);
    }
    const QDateTime moment = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toMSecsSinceEpoch();
}

}  // namespace tandiq
