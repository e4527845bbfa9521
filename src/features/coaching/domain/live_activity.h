#pragma once

#include "core/async/stream.h"
#include "core/services/listening_guard/live_status.h"

namespace tandiq {

// Live assist's listening status as the coaching queue watches it: the queue
// stands aside while listening starts or runs.
class LiveActivity {
public:
    virtual ~LiveActivity() = default;
    virtual LiveStatus status() const = 0;
    // The status of every state live assist publishes from now on.
    virtual Stream<LiveStatus> statuses() = 0;
};

}  // namespace tandiq
