#pragma once

namespace tandiq {

class PageRegistry;

// Registers every feature's pages, one call per feature.
void registerFeaturePages(PageRegistry& pages);

}  // namespace tandiq
