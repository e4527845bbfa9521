#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// Coaching's registrations (the feature's own, over the live holder's status)
// and the start-up's CoachingControl over the queue, through which practice
// mode and the account hooks reach it and which feeds the live screen's
// review notice.
void registerCoaching(ServiceLocator& locator);

}  // namespace tandiq
