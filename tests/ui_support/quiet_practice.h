#pragma once

#include "core/di/service_locator.h"

namespace tandiq::testing {

// The practice screens' holders over a practice engine that has nothing yet:
// no skills, topics or sessions, and no session to open.
void registerQuietPractice(ServiceLocator& locator);

}  // namespace tandiq::testing
