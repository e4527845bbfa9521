#pragma once

#include <QFile>

#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"
#include "core/services/audio/mic_recording_service.h"

namespace tandiq {

// One running recording: the open file, the bytes written so far, and the
// microphone subscription that feeds it.
class FileMicRecording final : public MicRecording,
                               public std::enable_shared_from_this<FileMicRecording> {
public:
    // Throws when the file cannot be opened for writing.
    FileMicRecording(QString path, QDateTime startedAt);

    // Subscribes to `mic`; a stream error ends the appending (the file stays
    // open until stop()).
    void record(const Stream<PcmChunk>& mic);

    QString path() const override { return file_.fileName(); }
    QDateTime startedAt() const override { return startedAt_; }
    QCoro::Task<bool> stop() override;

    qint64 bytesWritten() const { return bytesWritten_; }

private:
    void append(const PcmChunk& chunk);

    QFile file_;
    QDateTime startedAt_;
    qint64 bytesWritten_ = 0;
    QString writeError_;
    Subscription sub_;
};

}  // namespace tandiq
