#pragma once

namespace tandiq {

class PageRegistry;
class ServiceLocator;

// Registers the sign-in feature's pages (SignInPage).
void registerAuthPages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
