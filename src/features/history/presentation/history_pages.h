#pragma once

namespace tandiq {

class PageRegistry;
class ServiceLocator;

// Registers HistoryPage and SessionDetailPage, each with a holder per visit
// (from the locator) that starts loading as soon as it is made; each detail
// page also follows its session's coaching.
void registerHistoryPages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
