#pragma once

#include <QByteArray>
#include <optional>
#include <variant>

#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"
#include "core/services/speaker_id/voice_match.h"
#include "core/services/speech_to_text/stt_event.h"

namespace tandiq {

// Turns a stream of PCM chunks (16 kHz mono signed 16-bit little-endian)
// into speech events. Nothing starts until the answer is listened to; errors
// arrive as SpeechToTextException or as the audio stream's own errors; the
// stream ends only when its listener cancels. Each event of `flushes` asks
// for every segment fed so far, then SttFlushed.
class SpeechToTextService {
public:
    virtual ~SpeechToTextService() = default;
    virtual Stream<SttEvent> transcribe(Stream<PcmChunk> audio,
                                        std::optional<Stream<std::monostate>> flushes = {},
                                        SttSource source = SttSource::mic,
                                        std::optional<VoiceMatch> voice = {}) = 0;
};

}  // namespace tandiq
