#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace tandiq {

class PageRegistry;
class PracticeSessionCubit;
struct PageMatch;

// The session's length in minutes from its location's query parameter
// "minutes", as a whole number; 30 when absent or not one.
qint64 sessionMinutes(const PageMatch& match);

// Registers the practice session screen: every visit makes a fresh session
// holder with `makeHolder`, begins the route's session with the route's
// minutes at once, and closes the holder when the route is left.
void registerPracticeSessionPage(PageRegistry& pages,
                                 std::function<std::shared_ptr<PracticeSessionCubit>()> makeHolder);

}  // namespace tandiq
