#pragma once

#include <memory>

#include <QCoroTask>
#include <QDateTime>
#include <QString>

namespace tandiq {

// One running recording of the microphone into a raw PCM file (no header).
class MicRecording {
public:
    virtual ~MicRecording() = default;
    virtual QString path() const = 0;
    // Local time at which recording started.
    virtual QDateTime startedAt() const = 0;
    // Cancels the microphone, closes the file (a write error surfaces here)
    // and answers whether anything was recorded; an empty file is deleted.
    virtual QCoro::Task<bool> stop() = 0;
};

// Records the microphone to "<application-support>/recordings/mic_<ms>.pcm".
class MicRecordingService {
public:
    virtual ~MicRecordingService() = default;
    virtual QCoro::Task<std::shared_ptr<MicRecording>> start() = 0;
};

}  // namespace tandiq
