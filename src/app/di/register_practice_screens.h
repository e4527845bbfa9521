#pragma once

#include "core/di/service_locator.h"
#include "features/practice/presentation/practice_screen_pages.h"

namespace tandiq {

// The holders of the practice home, topics, history and day screens, as
// factories over the registered practice use cases: each visit of a page
// gets its own.
void registerPracticeScreenHolders(ServiceLocator& locator);

// Each screen's holder, made by the locator (which outlives the page
// registry, one of its singletons).
PracticeScreenHolders practiceScreenHolders(ServiceLocator& services);

}  // namespace tandiq
