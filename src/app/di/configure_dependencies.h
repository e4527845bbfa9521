#pragma once

#include "app/di/platform_services_module.h"
#include "app/di/service_locator.h"

namespace tandiq {

// Makes every registration of the application on `locator`; only the eager
// singletons are built. Called once at start-up.
void configureDependencies(ServiceLocator& locator, const PlatformServicesModule& platform);

// The same on the process-wide locator, which it returns.
ServiceLocator& configureDependencies();

}  // namespace tandiq
