#pragma once

#include <QString>
#include <optional>

namespace tandiq {

// A whole number in the locale's decimal pattern, with its digit grouping
// ("en": 1,234,567).
QString formatGroupedInteger(qint64 value, const QString& localeName);

// An average as shown with one decimal, rounded half away from zero on its
// shortest decimal form (7.25 gives "7.3", 7.35 gives "7.4").
QString oneDecimal(double value);

// An average out of ten with one decimal (7.26 gives "7.3"), or "—" without one.
QString averageText(const std::optional<double>& average);

}  // namespace tandiq
