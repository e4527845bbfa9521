#pragma once

#include <functional>
#include <memory>

namespace tandiq {

class PageRegistry;
class PracticeSessionCubit;

// Registers the practice session screen: every visit makes a fresh session
// holder with `makeHolder`, begins the route's session with the route's
// minutes at once, and closes the holder when the route is left.
void registerPracticeSessionPage(PageRegistry& pages,
                                 std::function<std::shared_ptr<PracticeSessionCubit>()> makeHolder);

}  // namespace tandiq
