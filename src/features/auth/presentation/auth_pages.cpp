/*
 * Enters SignInPage in the page registry under the module name Auth.
 */
#include "features/auth/presentation/auth_pages.h"

#include "core/navigation/page_registry.h"

namespace tandiq {

void registerAuthPages(PageRegistry& pages, ServiceLocator& /*services*/) {
    pages.setModulePage(QStringLiteral("Auth"), QStringLiteral("SignInPage"));
}

}  // namespace tandiq
