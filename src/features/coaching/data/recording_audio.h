#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"

namespace tandiq {

// The bytes of a raw recording as a stream, read once it is listened to, a
// chunk per turn of the event loop and none while the listener is paused. A
// read error reaches the listener. Once every chunk has reached the listener
// the stream ends and `onEnd` runs; a cancel stops the reading and releases
// the file. Whoever hands the stream on keeps this object while it is read.
class RecordingAudio final : public std::enable_shared_from_this<RecordingAudio> {
public:
    static std::shared_ptr<RecordingAudio> open(QString path, std::function<void()> onEnd);

    Stream<PcmChunk> stream() const { return chunks_.stream(); }

private:
    RecordingAudio(QString path, std::function<void()> onEnd);

    void start();
    void schedule();
    void readNext();
    void fail();
    static QCoro::Task<> finish(std::shared_ptr<RecordingAudio> self);

    QFile file_;
    std::function<void()> onEnd_;
    StreamController<PcmChunk> chunks_;
    bool scheduled_ = false;
    bool stopped_ = false;
};

}  // namespace tandiq
