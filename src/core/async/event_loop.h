#pragma once

#include <functional>

namespace tandiq {

// Runs `task` later, on the event loop of the calling thread, after the events
// already queued there. Stream events and other deferred work go through here.
void postToEventLoop(std::function<void()> task);

}  // namespace tandiq
