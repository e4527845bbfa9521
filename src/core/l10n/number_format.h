#pragma once

#include <QString>

namespace tandiq {

// A whole number in the locale's decimal pattern, with its digit grouping
// ("en": 1,234,567).
QString formatGroupedInteger(qint64 value, const QString& localeName);

}  // namespace tandiq
