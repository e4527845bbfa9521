#pragma once

#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"

namespace tandiq {

// The candidate's microphone, with the same stream behaviour as the sound
// output capture (LoopcatchService).
class MicCaptureService {
public:
    virtual ~MicCaptureService() = default;
    virtual Stream<PcmChunk> capture() = 0;
};

}  // namespace tandiq
