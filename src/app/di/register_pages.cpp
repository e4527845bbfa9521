#include "app/di/register_pages.h"

#include "app/di/register_practice_screens.h"
#include "features/auth/presentation/auth_pages.h"
#include "features/live_assist/presentation/live_pages.h"
#include "features/practice/presentation/practice_pages.h"
#include "features/profile/presentation/profile_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages, ServiceLocator& services) {
    registerAuthPages(pages);
    registerLiveAssistPages(pages);
    registerPracticePages(pages, practiceScreenHolders(services));
    registerProfilePages(pages, services);
}

}  // namespace tandiq
