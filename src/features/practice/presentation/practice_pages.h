#pragma once

#include <QtGlobal>

namespace tandiq {

class PageRegistry;
class ServiceLocator;
struct PageMatch;

// The session's length in minutes from its location's query parameter
// "minutes", as a whole number; 30 when absent or not one.
qint64 sessionMinutes(const PageMatch& match);

// Registers the practice feature's pages: today's practice, a session, the
// topics, the history and one day of it. Each visit makes its own holder
// (from the locator) as the page is shown, starts its loading at once (the
// day with the route's id; the session begins the route's session with the
// route's minutes) and closes it when the page is left.
void registerPracticePages(PageRegistry& pages, ServiceLocator& services);

}  // namespace tandiq
