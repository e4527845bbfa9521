#pragma once

#include <QCoroTask>

#include "app/router/redirect.h"
#include "core/async/stream.h"
#include "core/error/result.h"

namespace tandiq {

// What the router reads to decide where the user belongs, and the changes
// that make it decide again.
class RouterSources {
public:
    virtual ~RouterSources() = default;

    // The current sign-in status, profile-setup flag and mode.
    virtual RedirectState read() const = 0;
    // One event for every new state of the sign-in, mode and profile-setup
    // holders. The router listens once, for its whole life.
    virtual Stream<Unit> changes() const = 0;
    // The step the mode picker waits for before it sets the mode.
    virtual QCoro::Task<> beforeModePick() = 0;
};

}  // namespace tandiq
