#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

class PageRegistry;

// Registers the profile page: every visit makes a new ProfileCubit (from the
// locator) and the screen over it with the listening settings, and starts
// loading the profile at once.
void registerProfilePages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
