#pragma once

namespace tandiq {

class PageRegistry;
class ServiceLocator;

// Registers live assist's page (LiveAssistPage, which reads the app-wide
// holder and makes none of its own).
void registerLiveAssistPages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
