#include "app/di/register_pages.h"

#include "features/auth/presentation/auth_pages.h"
#include "features/live_assist/presentation/live_pages.h"
#include "features/practice/presentation/practice_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages) {
    registerAuthPages(pages);
    registerLiveAssistPages(pages);
    registerPracticePages(pages);
}

}  // namespace tandiq
