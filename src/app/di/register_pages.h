#pragma once

namespace tandiq {

class PageRegistry;
class ServiceLocator;

// Registers every feature's pages, one call per feature; the holders of
// their visits are made from `services`.
void registerFeaturePages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
