/*
 * Fills the page registry by handing it and the locator to each feature's own registration
 * function in turn; a new feature's pages appear once its call is added to this list.
 */
#include "app/di/register_pages.h"

#include "features/auth/presentation/auth_pages.h"
#include "features/history/presentation/history_pages.h"
#include "features/live_assist/presentation/live_pages.h"
#include "features/practice/presentation/practice_pages.h"
#include "features/profile/presentation/profile_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages, ServiceLocator& services) {
    registerAuthPages(pages, services);
    registerLiveAssistPages(pages, services);
    registerPracticePages(pages, services);
    registerProfilePages(pages, services);
    registerHistoryPages(pages, services);
}

}  // namespace tandiq
