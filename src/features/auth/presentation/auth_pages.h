#pragma once

namespace tandiq {

class PageRegistry;

// Registers the sign-in feature's pages (SignInPage).
void registerAuthPages(PageRegistry& pages);

}  // namespace tandiq
