#pragma once

#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"

namespace tandiq {

// The computer's sound output (the interviewer's voice as played), for live
// assist. capture() is a cold single-subscription stream of non-empty chunks,
// polled about every 100 ms once listened to; pausing the subscription stops
// the polling; a failed start or read arrives as a stream error (a
// ChannelCallException) and ends the stream; cancelling stops the capture.
class LoopcatchService {
public:
    virtual ~LoopcatchService() = default;
    virtual Stream<PcmChunk> capture() = 0;
};

}  // namespace tandiq
