#include "app/di/register_pages.h"

#include "features/auth/presentation/auth_pages.h"
#include "features/practice/presentation/practice_pages.h"
#include "features/profile/presentation/profile_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages, ServiceLocator& services) {
    registerAuthPages(pages);
    registerPracticePages(pages);
    registerProfilePages(pages, services);
}

}  // namespace tandiq
