#pragma once

#include "engine/channel/binary_messenger.h"

namespace tandiq::channel {

// Wraps `target` so that it receives exactly one reply: the first call passes through, later
// calls are ignored, and when every copy is gone without a call, `target` gets the empty reply
// (so a sender never waits for ever on a handler that dropped its reply). Copies share the
// state; calls from several threads are safe.
BinaryReply makeReplyOnce(BinaryReply target);

}  // namespace tandiq::channel
