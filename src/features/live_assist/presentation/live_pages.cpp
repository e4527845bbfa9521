/*
 * Hands the page registry one module and page name pair; no service is looked up.
 */
#include "features/live_assist/presentation/live_pages.h"

#include "core/navigation/page_registry.h"

namespace tandiq {

void registerLiveAssistPages(PageRegistry& pages, ServiceLocator& /*services*/) {
    pages.setModulePage(QStringLiteral("LiveAssist"), QStringLiteral("LiveAssistPage"));
}

}  // namespace tandiq
