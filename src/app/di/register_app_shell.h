#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of the app shell, start-up and sign-in: the build
// configuration and the platform record, built at once.
void registerAppShell(ServiceLocator& locator);

}  // namespace tandiq
