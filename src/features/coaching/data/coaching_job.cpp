/*
 * Runs one coaching job as a chain of coroutines that feeds a progress stream. Listening to the
 * stream starts the run, which reads the stored status, transcribes the recording if that is still
 * to be done, saves the lines and goes on to the review. Cancelling sets a flag that is checked
 * before each database step and wakes a transcription that is being waited for. A stop travels up
 * as an exception and closes the stream quietly, while other errors mark the session failed and
 * are reported first.
 */
#include "features/coaching/data/coaching_job.h"

#include <QFile>
#include <cmath>

#include "core/async/detach.h"
#include "features/coaching/data/coaching_failures.h"
#include "features/coaching/data/coaching_store.h"

namespace tandiq {

Stream<Result<CoachingProgress>> CoachingJob::start(CoachingServices services, qint64 sessionId) {
    std::shared_ptr<CoachingJob> job(new CoachingJob(std::move(services), sessionId));
    // The job owns out_, and out_ keeps these callbacks, so a strong pointer in them would form a
    // cycle and the job would never be freed.
    const std::weak_ptr<CoachingJob> weak = job;
    job->out_.setOnListen([weak] {
        if (const auto self = weak.lock()) {
            // runAll takes the shared pointer by value, so the detached coroutine keeps the job
            // alive until it ends.
            detach(runAll(self));
        }
    });
    job->out_.setOnCancel([weak]() -> QCoro::Task<> {
        if (const auto self = weak.lock()) {
            return self->onCancel();
        }
        return []() -> QCoro::Task<> { co_return; }();
    });
    return holdingProducer(job->out_.stream(), job);
}

// The generation is read through in_, because services has been moved from by then; this relies on
// in_ being declared before generation_. It is taken when the job is created, not when listening
// begins, so a database change in between also stops the run.
CoachingJob::CoachingJob(CoachingServices services, qint64 sessionId)
    : in_(std::move(services)), sessionId_(sessionId), generation_(in_.database->generation()) {}

void CoachingJob::stopIfCancelled() const {
    if (cancelled_ || !in_.database->isCurrent(generation_)) {
        throw Stopped();
    }
}

void CoachingJob::report(CoachingProgress progress) {
    if (!cancelled_ && !out_.isClosed()) {
        out_.add(Result<CoachingProgress>(std::move(progress)));
    }
}

QCoro::Task<> CoachingJob::onCancel() {
    const auto self = shared_from_this();
    // The flag is set before the waiting transcription is woken, so that transcribe finds it set
    // when it resumes and can tell a cancel from a normal end.
    cancelled_ = true;
    if (transcribing_) {
        transcribing_->complete();
    }
    Subscription transcription = transcription_;
    co_await transcription.cancel();
}

QCoro::Task<> CoachingJob::runAll(std::shared_ptr<CoachingJob> self) {
    // The error is kept for later because a co_await is not allowed inside a catch block, and
    // marking the session failed needs one.
    std::exception_ptr error;
    try {
        co_await self->run();
    } catch (const Stopped&) {
    } catch (...) {
        error = std::current_exception();
    }
    if (error && !self->cancelled_) {
        try {
            co_await self->setStatus(CoachStatus::failed);
        } catch (...) {
            // The failure is still reported; the status stays where it was.
        }
        // Checked again because the run may have been cancelled while the status was being
        // written.
        if (!self->cancelled_) {
            self->out_.add(Result<CoachingProgress>(coachingFailureOf(error)));
        }
    }
    self->out_.close();
}

QCoro::Task<> CoachingJob::setStatus(CoachStatus status) {
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    // The database job captures copies instead of the object, so it does not depend on the
    // CoachingJob being alive when it runs.
    QCoro::Task<> write = step([db, id, status](DatabaseSession& session) {
        coaching_store::setStatus(session, *db, id, status);
    });
    co_await std::move(write);
}

QCoro::Task<> CoachingJob::run() {
    const auto self = shared_from_this();
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    QCoro::Task<std::optional<InterviewSession>> read = step(
        [db, id](DatabaseSession& session) { return coaching_store::session(session, *db, id); });
    const std::optional<InterviewSession> row = co_await std::move(read);
    const std::optional<CoachStatus> status =
        row ? parseCoachStatus(row->coachStatus) : std::nullopt;
    // A missing session, an unknown status or a finished one ends the run without an error and
    // without any progress.
    if (!status || !isUnfinished(*status)) {
        co_return;
    }
    // The status picks the entry point: liveLines skips the transcription, pending and
    // transcribing both start it from the beginning of the recording, and any other unfinished
    // status goes straight to the review.
    if (*status == CoachStatus::liveLines) {
        co_await setStatus(CoachStatus::coaching);
    } else if (*status == CoachStatus::pending || *status == CoachStatus::transcribing) {
        co_await setStatus(CoachStatus::transcribing);
        report(CoachingStage{id, 0, 0});
        // The path, the microphone's start time and the file itself are all needed; without the
        // start time the spoken lines could not be placed on the clock.
        if (!row->recordingPath || !row->micStartedAt || !QFile::exists(*row->recordingPath)) {
            throw RecordingMissing();
        }
        std::optional<VoiceMatch> voice;
        if (row->useVoiceProfile) {
            QCoro::Task<std::optional<VoiceMatch>> match = in_.voiceProfile->match();
            voice = co_await std::move(match);
        }
        // Fetching the voice match may have taken a while, so a stopped run ends here before it
        // opens the recording.
        stopIfCancelled();
        QCoro::Task<std::optional<std::vector<SpokenLine>>> heard =
            transcribe(*row->recordingPath, *row->micStartedAt, voice);
        const std::optional<std::vector<SpokenLine>> lines = co_await std::move(heard);
        // Only a cancelled transcription gives no value. A recording without speech gives an empty
        // list, which is saved like any other.
        if (!lines) {
            co_return;
        }
        co_await saveSpoken(*lines, *row->recordingPath);
    }
    // The row was read before the status changed, but the review uses only its start and end
    // times.
    co_await reviewAnswers(*row);
}

QCoro::Task<std::optional<std::vector<SpokenLine>>> CoachingJob::transcribe(
    QString path, QDateTime micStartedAt, std::optional<VoiceMatch> voice) {
    const auto self = shared_from_this();
    struct Heard {
        std::vector<SpokenLine> lines;
        bool flushed = false;
    };
    // Shared by the event callback, which fills it, and this coroutine, which reads it after the
    // wait.
    auto heard = std::make_shared<Heard>();
    SharedCompletion ended;
    transcribing_ = ended;
    StreamController<std::monostate> flushes;
    audio_ = RecordingAudio::open(path, [flushes]() mutable {
        if (!flushes.isClosed()) {
            flushes.add(std::monostate{});
        }
    });
    // Turns an offset in the recording into clock time, rounded to the millisecond: with a start
    // at 10:00:00, an offset of 2.5 s gives 10:00:02.500.
    const auto wall = [micStartedAt](double seconds) {
        return micStartedAt.addMSecs(std::llround(seconds * 1000));
    };
    transcription_ =
        in_.speechToText
            ->transcribe(audio_->stream(), flushes.stream(), SttSource::file, std::move(voice))
            .listen(
                [heard, ended, wall](const SttEvent& event) mutable {
                    if (const auto* said = std::get_if<SttUtterance>(&event)) {
                        // Only lines labelled as the interviewer's are dropped; every other label
                        // is kept as the candidate's speech.
                        if (said->speaker != SpeakerLabel::interviewer) {
                            heard->lines.push_back(
                                SpokenLine{wall(said->end), wall(said->start), said->text});
                        }
                    } else if (std::holds_alternative<SttFlushed>(event)) {
                        heard->flushed = true;
                        // The flush event ends the wait without the stream having to close. The
                        // stream's own end or error, or a cancel, ends it too.
                        ended.complete();
                    }
                },
                [ended](std::exception_ptr error) mutable { ended.fail(error); },
                [ended]() mutable { ended.complete(); }, /*cancelOnError=*/true);
    std::exception_ptr error;
    try {
        QCoro::Task<> waiting = ended.wait();
        co_await std::move(waiting);
    } catch (...) {
        error = std::current_exception();
    }
    // From here on a cancel has no wait left to wake.
    transcribing_.reset();
    // Stops the speech worker, whatever the ending.
    Subscription transcription = transcription_;
    // The subscription is cancelled before the flush stream and the audio it reads from are taken
    // away. This cleanup comes before the rethrow, so a failed transcription goes through it too.
    co_await transcription.cancel();
    flushes.close();
    audio_.reset();
    if (error) {
        std::rethrow_exception(error);
    }
    // Without the flush, a cancelled run may have heard only part of the recording, so its lines
    // are thrown away. When the flush did arrive, the check below still stops a cancelled run.
    if (!heard->flushed && cancelled_) {
        co_return std::nullopt;
    }
    stopIfCancelled();
    co_return std::move(heard->lines);
}

QCoro::Task<> CoachingJob::saveSpoken(std::vector<SpokenLine> lines, QString recordingPath) {
    const auto self = shared_from_this();
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    // The lines, the cleared path and the next status commit together, and
    // only then is the file deleted: a stop in between never leaves a session
    // whose path names a deleted file. Once committed, nothing names the file
    // any more, so it goes even when the run was stopped meanwhile.
    QCoro::Task<> write = step([db, id, lines = std::move(lines)](DatabaseSession& session) {
        coaching_store::storeSpoken(session, *db, id, lines);
    });
    co_await std::move(write);
    QFile::remove(recordingPath);
}

}  // namespace tandiq
