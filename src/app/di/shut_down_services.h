#pragma once

#include <chrono>

#include "core/di/service_locator.h"

namespace tandiq {

// Ends the application's services while the GUI application still runs: the
// open database runs its queued jobs, closes its file and ends its worker
// thread (waited for up to `databaseTimeout` on a nested event loop), then the
// singletons are let go of newest first.
void shutDownServices(ServiceLocator& locator,
                      std::chrono::milliseconds databaseTimeout = std::chrono::seconds(10));

}  // namespace tandiq
