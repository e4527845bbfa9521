#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The practice engine's registrations: PracticeRepository as a lazy singleton
// over the database, the AI client and the profile repository, with a random
// source of its own; and its thirteen use cases as factories.
void registerPractice(ServiceLocator& locator);

// The holders of the practice home, topics, history and day screens, as
// factories over the registered practice use cases: each visit of a page
// gets its own.
void registerPracticeScreenHolders(ServiceLocator& locator);

}  // namespace tandiq
