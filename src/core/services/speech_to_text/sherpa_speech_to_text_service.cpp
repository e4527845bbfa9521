/*
 * Turns each transcribe() call into a TranscriptionStream of its own and returns that stream's
 * events. The streams share one constant set of dependencies, fixed when the service is built. The
 * speaker label of a segment is decided by a free function that keeps no state.
 */
#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"

#include "core/services/speech_to_text/speech_worker.h"
#include "core/services/speech_to_text/transcription_stream.h"

namespace tandiq {

SherpaSpeechToTextService::SherpaSpeechToTextService(Dependencies dependencies) {
    // The default is filled in before the dependencies become const, so streams can call
    // startWorker without testing it.
    if (!dependencies.startWorker) {
        dependencies.startWorker = startSpeechWorker;
    }
    dependencies_ = std::make_shared<const Dependencies>(std::move(dependencies));
}

Stream<SttEvent> SherpaSpeechToTextService::transcribe(
    Stream<PcmChunk> audio, std::optional<Stream<std::monostate>> flushes, SttSource source,
    std::optional<VoiceMatch> voice) {
    auto stream = std::make_shared<TranscriptionStream>(
        dependencies_, TranscriptionStream::Options{std::move(audio), std::move(flushes), source,
                                                    std::move(voice)});
    return stream->events();
}

std::optional<SpeakerLabel> speakerLabel(SttSource source, const std::optional<VoiceMatch>& voice,
                                         std::optional<double> similarity) {
    if (!voice) {
        return std::nullopt;
    }
    // With no similarity to judge by, the source decides: system audio is taken as the
    // interviewer, while a room may hold either speaker and stays unknown.
    if (!similarity) {
        switch (source) {
            case SttSource::system:
                return SpeakerLabel::interviewer;
            case SttSource::room:
                return SpeakerLabel::unknown;
            case SttSource::mic:
            case SttSource::file:
                return SpeakerLabel::you;
        }
    }
    const MatchThresholds thresholds = thresholdsOf(voice->sensitivity);
    // The upper threshold belongs to "you" and the lower one to "unknown". With thresholds of 0.6
    // and 0.4, for example, 0.6 gives you, 0.4 gives unknown and 0.39 gives interviewer.
    if (*similarity >= thresholds.youThreshold) {
        return SpeakerLabel::you;
    }
    if (*similarity < thresholds.unclearThreshold) {
        return SpeakerLabel::interviewer;
    }
    return SpeakerLabel::unknown;
}

}  // namespace tandiq
