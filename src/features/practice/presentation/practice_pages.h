#pragma once

#include "features/practice/presentation/practice_screen_pages.h"

namespace tandiq {

class PageRegistry;

// Registers the practice feature's pages: today's practice, a session, the
// topics, the history and one day of it, each visit with its own holder.
void registerPracticePages(PageRegistry& pages, PracticeScreenHolders holders);

}  // namespace tandiq
