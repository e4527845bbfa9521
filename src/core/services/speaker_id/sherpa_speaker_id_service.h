/*
 * Declares the speaker identification that enrols through a worker, whose starter can be replaced,
 * and the limits at which a recording ends by itself.
 */
#pragma once

#include <QString>
#include <functional>

#include "core/services/speaker_id/enroll_worker.h"
#include "core/services/speaker_id/speaker_id_service.h"

namespace tandiq {

class SherpaSpeakerIdService : public SpeakerIdService {
public:
    using WorkerStarter = std::function<void(QString modelsDir, EnrollReplyPort)>;

    explicit SherpaSpeakerIdService(QString modelsDir, WorkerStarter startWorker = {});

    bool available() const override;
    Stream<EnrollEvent> enroll(Stream<PcmChunk> audio, SharedCompletion stop) override;

    static constexpr double kEnoughSpeechSeconds = 30;
    // Stays under the 90 seconds that the enrolment's detector keeps.
    static constexpr double kEnoughAudioSeconds = 75;

private:
    QString modelsDir_;
    WorkerStarter startWorker_;
};

}  // namespace tandiq
