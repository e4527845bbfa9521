#pragma once

namespace tandiq {

class PageRegistry;

// Registers the practice feature's pages: today's practice, a session, the
// topics, the history and one day of it.
void registerPracticePages(PageRegistry& pages);

}  // namespace tandiq
