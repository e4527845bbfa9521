#pragma once

#include "core/config/app_config.h"
#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of the app shell, start-up and sign-in: the build
// configuration (the build's unless another is given) and the platform
// record, built at once.
void registerAppShell(ServiceLocator& locator,
                      AppConfig configuration = AppConfig::fromEnvironment());

}  // namespace tandiq
