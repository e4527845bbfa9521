/*
 * Writes microphone chunks straight to a file opened in the constructor and settles the outcome
 * when the recording is stopped. record() feeds append() through the subscription, append() keeps
 * the first write error instead of throwing, and stop() cancels, flushes, closes and then reports
 * that error. A shared_ptr must own the object before record() or stop() runs, since both obtain
 * their pointer to it from there.
 */
#include "core/services/audio/file_mic_recording.h"

#include <stdexcept>

#include "core/async/detach.h"
#include "core/platform/owner_only_files.h"

namespace tandiq {

FileMicRecording::FileMicRecording(QString path, QDateTime startedAt)
    : file_(std::move(path)), startedAt_(std::move(startedAt)) {
    // Owner-only from creation (the umask can only take more away).
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnlyFile)) {
        throw std::runtime_error("Could not open the recording file " +
                                 file_.fileName().toStdString() + ": " +
                                 file_.errorString().toStdString());
    }
}

void FileMicRecording::record(const Stream<PcmChunk>& mic) {
    // The callbacks hold a weak pointer, because sub_ is a member and a strong one could make the
    // recording keep itself alive.
    const std::weak_ptr<FileMicRecording> weak = weak_from_this();
    sub_ = mic.listen(
        [weak](const PcmChunk& chunk) {
            if (const auto self = weak.lock()) {
                self->append(chunk);
            }
        },
        [weak](std::exception_ptr) {
            if (const auto self = weak.lock()) {
                detach(self->sub_.cancel());
            }
        });
}

void FileMicRecording::append(const PcmChunk& chunk) {
    if (!writeError_.isEmpty()) {
        return;
    }
    // Counts bytes received, not bytes on disk: a 3200-byte chunk whose write fails still adds
    // 3200, and writeError_ marks the result as bad.
    bytesWritten_ += chunk.size();
    if (file_.write(chunk) != chunk.size()) {
        writeError_ = file_.errorString();
    }
}

QCoro::Task<bool> FileMicRecording::stop() {
    const std::shared_ptr<FileMicRecording> self = shared_from_this();
    co_await self->sub_.cancel();
    if (!self->file_.isOpen()) {
        // Stopped before: the file is closed and what was recorded is known.
        co_return self->bytesWritten_ > 0 && self->writeError_.isEmpty();
    }
    // QFile buffers writes, so a full disk may show only here; the error text is taken before
    // close() clears it.
    const bool flushed = self->file_.flush();
    if (self->writeError_.isEmpty() && !flushed) {
        self->writeError_ = self->file_.errorString();
    }
    self->file_.close();
    if (!self->writeError_.isEmpty()) {
        throw std::runtime_error("Could not write the recording file " +
                                 self->file_.fileName().toStdString() + ": " +
                                 self->writeError_.toStdString());
    }
    if (self->bytesWritten_ > 0) {
        co_return true;
    }
    if (self->file_.exists()) {
        self->file_.remove();
    }
    co_return false;
}

}  // namespace tandiq
