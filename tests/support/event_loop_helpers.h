#pragma once

#include <chrono>
#include <functional>

namespace tandiq::test {

// Runs the event loop until everything posted to it before the call has run,
// and what that posted in turn, `rounds` hand-offs deep. Lets a test show
// that something did NOT happen without waiting for a fixed time.
void processPostedEvents(int rounds = 5);

// Runs the event loop until `condition` holds or `timeout` passes; returns
// whether it holds. The time-out is generous: a condition that holds returns
// at once, and a loaded machine running the sanitizer build (which starts the
// speech helper process and loads models at -O1) can take many seconds.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace tandiq::test
