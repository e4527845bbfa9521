#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The practice engine's registrations: PracticeRepository as a lazy singleton
// over the database, the AI client and the profile repository, with a random
// source of its own; and its thirteen use cases as factories.
void registerPractice(ServiceLocator& locator);

}  // namespace tandiq
