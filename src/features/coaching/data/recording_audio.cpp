/*
 * Feeds a file to a stream at the listener's pace. Listening opens the file and schedules a read;
 * each read adds a chunk and schedules the next until a short read, an error or a cancel ends the
 * loop. scheduled_ keeps no more than one read waiting, and stopped_ ends reading for good.
 */
#include "features/coaching/data/recording_audio.h"

#include <QTimer>
#include <stdexcept>

#include "core/async/detach.h"

namespace tandiq {

namespace {

// Two seconds of 16 kHz mono 16-bit audio.
constexpr qint64 kChunkBytes = 64000;

}  // namespace

std::shared_ptr<RecordingAudio> RecordingAudio::open(QString path, std::function<void()> onEnd) {
    std::shared_ptr<RecordingAudio> audio(new RecordingAudio(std::move(path), std::move(onEnd)));
    // The callbacks are held by a member of this object, so a strong reference in them would form
    // a cycle and the object would never be freed.
    const std::weak_ptr<RecordingAudio> weak = audio;
    audio->chunks_.setOnListen([weak] {
        if (const auto self = weak.lock()) {
            self->start();
        }
    });
    audio->chunks_.setOnResume([weak] {
        if (const auto self = weak.lock()) {
            self->schedule();
        }
    });
    audio->chunks_.setOnCancel([weak] {
        if (const auto self = weak.lock()) {
            self->stopped_ = true;
            self->file_.close();
        }
    });
    return audio;
}

RecordingAudio::RecordingAudio(QString path, std::function<void()> onEnd)
    : file_(std::move(path)), onEnd_(std::move(onEnd)) {}

void RecordingAudio::start() {
    if (!file_.open(QIODevice::ReadOnly)) {
        fail();
        return;
    }
    schedule();
}

void RecordingAudio::fail() {
    // Set before the listener hears of the error, so a resume or a waiting read finds the loop
    // ended.
    stopped_ = true;
    chunks_.addError(std::runtime_error(QStringLiteral("Could not read the mic recording: %1")
                                            .arg(file_.errorString())
                                            .toStdString()));
    file_.close();
    chunks_.close();
}

void RecordingAudio::schedule() {
    if (scheduled_ || stopped_) {
        return;
    }
    scheduled_ = true;
    // The flag is cleared before the read, because readNext calls schedule again; were it still
    // set, the stream would stall after one chunk.
    QTimer::singleShot(0, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->scheduled_ = false;
            self->readNext();
        }
    });
}

void RecordingAudio::readNext() {
    if (stopped_ || chunks_.isPaused()) {
        return;  // a resume schedules the next read
    }
    const QByteArray chunk = file_.read(kChunkBytes);
    // read gives no bytes both at the end and on failure, so the error is checked before a short
    // chunk is taken for the end.
    if (file_.error() != QFileDevice::NoError) {
        fail();
        return;
    }
    if (!chunk.isEmpty()) {
        chunks_.add(chunk);
    }
    // A short chunk marks the end. 150000 bytes arrive as 64000, 64000 and 22000; 128000 bytes
    // need a third, empty read, which adds no chunk.
    if (chunk.size() < kChunkBytes) {
        stopped_ = true;
        file_.close();
        chunks_.close();
        // The task holds a strong reference until onEnd_ has run. A failure or cancel does not
        // come this way, so onEnd_ is not called for them.
        detach(finish(shared_from_this()));
        return;
    }
    schedule();
}

QCoro::Task<> RecordingAudio::finish(std::shared_ptr<RecordingAudio> self) {
    // The end reaches the listener after the last chunk; only then is all of
    // the recording in the listener's hands.
    co_await self->chunks_.done();
    if (self->onEnd_) {
        self->onEnd_();
    }
}

}  // namespace tandiq
