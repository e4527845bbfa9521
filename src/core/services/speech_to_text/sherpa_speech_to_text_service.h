#pragma once

#include <QString>
#include <memory>

#include "core/services/listening_settings/cloud_gate.h"
#include "core/services/listening_settings/listening_settings.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "core/services/speech_to_text/speech_worker_messages.h"

namespace tandiq {

// Starts a speech worker; replies arrive on the worker's thread.
using SpeechWorkerStarter = std::function<void(SpeechJob, SpeechReplyPort)>;

// On-device transcription: one speech worker per stream, fed with
// back-pressure (at most eight chunks ahead of the worker's answers), with
// glossary hotwords and corrections, speaker labels from the voice match and,
// where the settings ask for it, the cloud pass with the device as fallback.
class SherpaSpeechToTextService : public SpeechToTextService {
public:
    // The glossary's terms (GlossaryService::terms).
    using ReadTerms = std::function<QCoro::Task<QStringList>()>;
    // The listening settings (ListeningSettingsStore::read).
    using ReadSettings = std::function<QCoro::Task<ListeningSettings>()>;
    // A new cloud gate over the AI client's transcription, one per stream.
    using MakeCloudGate = std::function<std::shared_ptr<CloudGate>()>;

    struct Dependencies {
        QString modelsDir;
        ReadTerms terms;
        ReadSettings settings;
        MakeCloudGate cloudGate;
        // The folder for hotwords files; empty: the private speech folder.
        QString hotwordsFolder;
        SpeechWorkerStarter startWorker;  // empty: a real speech worker
    };

    explicit SherpaSpeechToTextService(Dependencies dependencies);

    Stream<SttEvent> transcribe(Stream<PcmChunk> audio,
                                std::optional<Stream<std::monostate>> flushes = {},
                                SttSource source = SttSource::mic,
                                std::optional<VoiceMatch> voice = {}) override;

    static constexpr int kMaxChunksInFlight = 8;

private:
    std::shared_ptr<const Dependencies> dependencies_;
};

// The speaker of a segment: none without a voice match; the source's own
// label without a similarity; otherwise by the sensitivity's thresholds.
std::optional<SpeakerLabel> speakerLabel(SttSource source, const std::optional<VoiceMatch>& voice,
                                         std::optional<double> similarity);

}  // namespace tandiq
