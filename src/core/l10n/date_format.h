#pragma once

#include <QDateTime>
#include <QString>

namespace tandiq {

// The date forms the screens show.
enum class DateForm {
    yMMMd,          // "Mar 7, 2025"
    yMMMEd,         // "Fri, Mar 7, 2025"
    yMMMdWithTime,  // "Mar 7, 2025 2:05 PM"
    yMMMEdWithTime  // "Fri, Mar 7, 2025 2:05 PM"
};

// Formats the wall-clock date and time of `moment` as it stands (its own time
// zone or offset), so the text does not depend on the machine's time zone.
// The time is appended after one blank, and ICU's narrow no-break space
// before AM/PM becomes a plain blank.
QString formatDate(const QDateTime& moment, DateForm form);
// The same in the ICU locale `localeName` ("en", "en_GB", "de_DE"); the
// two-argument form is US English.
QString formatDate(const QDateTime& moment, DateForm form, const QString& localeName);

}  // namespace tandiq
