#pragma once

#include <chrono>
#include <functional>

namespace tandiq::test {

// Runs the event loop until everything posted to it before the call has run,
// and what that posted in turn, `rounds` hand-offs deep. Lets a test show
// that something did NOT happen without waiting for a fixed time.
void processPostedEvents(int rounds = 5);

// Runs the event loop until `condition` holds or `timeout` passes; returns
// whether it holds.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace tandiq::test
