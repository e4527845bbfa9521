#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

class PageRegistry;

// Registers every feature's pages, one call per feature; pages whose visits
// make a holder resolve it from `services`.
void registerFeaturePages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
