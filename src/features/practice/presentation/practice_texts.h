#pragma once

#include <optional>

#include <QString>

namespace tandiq {

// An average out of ten with one decimal (7.26 gives "7.3"), or "—" without one.
QString averageText(const std::optional<double>& average);

}  // namespace tandiq
