#pragma once

#include "core/async/stream.h"

namespace tandiq {

// The application's lifecycle as far as the sync acts on it.
enum class AppLifecycleState { resumed, inactive, hidden, paused };

class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // A broadcast stream with one event per change of the state.
    virtual Stream<AppLifecycleState> changes() = 0;
};

}  // namespace tandiq
