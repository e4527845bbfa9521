#include "app/di/register_pages.h"

#include "core/di/service_locator.h"
#include "features/auth/presentation/auth_pages.h"
#include "features/practice/presentation/practice_pages.h"
#include "features/practice/presentation/practice_session_cubit.h"
#include "features/practice/presentation/practice_session_page.h"
#include "features/profile/presentation/profile_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages, ServiceLocator& services) {
    registerAuthPages(pages);
    registerPracticePages(pages);
    // The locator outlives the registry, one of its singletons.
    registerPracticeSessionPage(pages,
                                [&services] { return services.get<PracticeSessionCubit>(); });
    registerProfilePages(pages, services);
}

}  // namespace tandiq
