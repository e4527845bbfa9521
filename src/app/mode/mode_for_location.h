#pragma once

#include <QString>
#include <optional>

#include "app/mode/app_mode.h"

namespace tandiq {

// The mode whose navigation the home shell shows at `location` (a path):
// practice under "/practice", the held mode (live when none) under
// "/profile", live everywhere else.
AppMode modeForLocation(const QString& location, std::optional<AppMode> mode);

}  // namespace tandiq
