#pragma once

#include <functional>
#include <memory>

#include "core/async/clock.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/audio/mic_recording_service.h"

namespace tandiq {

// Appends every microphone chunk, as it arrives, to a raw PCM file in the
// "recordings" folder of the application-support folder.
class FileMicRecordingService final : public MicRecordingService {
public:
    using FolderLookup = std::function<QString()>;

    FileMicRecordingService(std::shared_ptr<MicCaptureService> mic, FolderLookup applicationSupport,
                            std::shared_ptr<Clock> clock);

    // Throws when the folder cannot be made or the file cannot be opened.
    QCoro::Task<std::shared_ptr<MicRecording>> start() override;

private:
    std::shared_ptr<MicCaptureService> mic_;
    FolderLookup applicationSupport_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace tandiq
