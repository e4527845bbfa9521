#include "features/practice/presentation/practice_pages.h"

#include "features/practice/presentation/practice_session_page.h"

namespace tandiq {

void registerPracticePages(PageRegistry& pages, PracticeScreenHolders holders) {
    registerPracticeSessionPage(pages, holders.session);
    registerPracticeScreenPages(pages, std::move(holders));
}

}  // namespace tandiq
