#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The interview history's registrations: SessionHistoryRepository as a lazy
// singleton over the database and the AI client, its four use cases and the
// list and detail holders as factories (one holder per page visit); and the
// coaching each detail page follows, over the coaching queue.
void registerHistory(ServiceLocator& locator);

}  // namespace tandiq
