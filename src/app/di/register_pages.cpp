#include "app/di/register_pages.h"

#include "features/auth/presentation/auth_pages.h"
#include "features/practice/presentation/practice_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages) {
    registerAuthPages(pages);
    registerPracticePages(pages);
}

}  // namespace tandiq
