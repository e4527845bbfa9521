#pragma once

#include <QByteArray>

#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"
#include "core/services/speaker_id/enroll_event.h"

namespace tandiq {

// Speaker identification on this device: whether its model is there, and the
// enrolment that turns the candidate reading aloud into a voiceprint.
class SpeakerIdService {
public:
    virtual ~SpeakerIdService() = default;

    // Whether the speaker-embedding model file exists (checked on every call).
    virtual bool available() const = 0;

    // Microphone PCM chunks in; events out, ending after a result, a
    // rejection, an error or a cancel. Completing `stop` finishes the
    // recording; so do 30 s of speech or 75 s of audio.
    virtual Stream<EnrollEvent> enroll(Stream<PcmChunk> audio, SharedCompletion stop) = 0;
};

}  // namespace tandiq
