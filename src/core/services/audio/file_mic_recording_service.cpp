/*
 * Starts a recording by making the folder, naming a file after the current time and connecting a
 * new FileMicRecording to the microphone stream. The folder has to come first, because the
 * recording's constructor opens the file.
 */
#include "core/services/audio/file_mic_recording_service.h"

#include <chrono>
#include <stdexcept>

#include "core/platform/owner_only_files.h"
#include "core/services/audio/file_mic_recording.h"

namespace tandiq {

FileMicRecordingService::FileMicRecordingService(std::shared_ptr<MicCaptureService> mic,
                                                 FolderLookup applicationSupport,
                                                 std::shared_ptr<Clock> clock)
    : mic_(std::move(mic)),
      applicationSupport_(std::move(applicationSupport)),
      clock_(std::move(clock)) {}

QCoro::Task<std::shared_ptr<MicRecording>> FileMicRecordingService::start() {
    const QString folder = applicationSupport_() + QStringLiteral("/recordings");
    if (!makeOwnerOnlyFolder(folder)) {
        throw std::runtime_error("Could not create the recordings folder " + folder.toStdString());
    }
    // Read once, so name and start time agree: 1500 ms after the epoch gives mic_1500.pcm and the
    // same instant as startedAt.
    const auto now = clock_->now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Forward slashes on every platform: live assist stores this exact path.
    const QString path =
        folder + QStringLiteral("/mic_") + QString::number(millis) + QStringLiteral(".pcm");
    const QDateTime startedAt = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
    // A failed open throws here, before the microphone is asked for its stream.
    auto recording = std::make_shared<FileMicRecording>(path, startedAt);
    recording->record(mic_->capture());
    co_return recording;
}

}  // namespace tandiq
