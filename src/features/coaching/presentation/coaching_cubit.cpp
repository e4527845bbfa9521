/*
 * Runs coaching reviews one at a time and publishes their progress as CoachingState. Each start
 * ends up in runPending, which loops over pass(); pass() reads the unfinished ids, gives the first
 * to runOne and repeats until none is left, a job fails or something stops it. pause() ends the
 * job that runOne waits on, while held_, leaving_ and epoch_ keep a resumed pass from starting
 * another. An account switch needs leaveAccount before it and restart after it.
 */
#include "features/coaching/presentation/coaching_cubit.h"

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/async/shared_completion.h"

namespace tandiq {

// Shared by runOne, the stream's callbacks and pause(): the stream's end, its error or a pause
// completes `ended`, and the two flags tell runOne which kind of end it was.
struct CoachingCubit::Job {
    Subscription subscription;
    SharedCompletion ended;
    bool failed = false;
    bool stopped = false;
};

std::shared_ptr<CoachingCubit> CoachingCubit::create(std::shared_ptr<CoachingRepository> repository,
                                                     std::shared_ptr<AuthService> auth,
                                                     std::shared_ptr<LiveActivity> liveAssist,
                                                     std::shared_ptr<const Clock> clock) {
    std::shared_ptr<CoachingCubit> cubit(new CoachingCubit(
        std::move(repository), std::move(auth), std::move(liveAssist), std::move(clock)));
    // liveSub_ belongs to the cubit, so a strong pointer in its listener would keep the cubit
    // alive through its own subscription.
    const std::weak_ptr<CoachingCubit> weak = cubit;
    cubit->liveSub_ = cubit->liveAssist_->statuses().listen([weak](const LiveStatus& status) {
        if (const auto self = weak.lock()) {
            self->onLive(status);
        }
    });
    return cubit;
}

CoachingCubit::CoachingCubit(std::shared_ptr<CoachingRepository> repository,
                             std::shared_ptr<AuthService> auth,
                             std::shared_ptr<LiveActivity> liveAssist,
                             std::shared_ptr<const Clock> clock)
    : Cubit(CoachingState{}),
      repository_(std::move(repository)),
      auth_(std::move(auth)),
      liveAssist_(std::move(liveAssist)),
      clock_(std::move(clock)) {
    opened();
}

// The time is taken at the opening, not when the recovery runs, so a period begun in between is
// not older than the bound.
void CoachingCubit::opened() {
    recoverOpen_ = true;
    openedAt_ = localNow(*clock_);
}

bool CoachingCubit::liveActive() const {
    const LiveStatus status = liveAssist_->status();
    return status == LiveStatus::starting || status == LiveStatus::listening;
}

bool CoachingCubit::mayRun(quint64 epoch) const {
    return !isClosed() && !leaving_ && !held_ && epoch == epoch_;
}

void CoachingCubit::onLive(LiveStatus status) {
    // lastLive_ starts empty, so the first status is acted on whatever it is; after that only
    // changes are.
    if (lastLive_ == status) {
        return;
    }
    lastLive_ = status;
    if (held_ || liveActive()) {
        detach(pause());
        emit(CoachingState{});
    } else {
        detach(runQuietly());
    }
}

QCoro::Task<> CoachingCubit::runQuietly() {
    try {
        co_await runPending();
    } catch (...) {
        // The queue runs again at its next start.
    }
}

QCoro::Task<> CoachingCubit::runPending() {
    const auto self = sharedFromThis<CoachingCubit>();
    if (running_) {
        // The running loop may already have read its last list, so it is told to pass once more
        // instead of a second loop starting beside it.
        again_ = true;
        co_return;
    }
    running_ = true;
    std::exception_ptr error;
    try {
        do {
            again_ = false;
            co_await pass();
        } while (again_);
    } catch (...) {
        error = std::current_exception();
    }
    // Both flags are reset on the error path too; with running_ left true, every later start would
    // return at once.
    running_ = false;
    again_ = false;
    if (error) {
        std::rethrow_exception(error);
    }
}

QCoro::Task<> CoachingCubit::pass() {
    // Keeps the epoch the pass began in. If it began at 3 and a switch raises epoch_ to 5 during
    // an await, mayRun(3) is false even though restart() has cleared leaving_; the start restart()
    // asks for then gets a pass with the new epoch.
    const quint64 epoch = epoch_;
    while (mayRun(epoch)) {
        if (liveActive() || !auth_->currentUser()) {
            co_return;
        }
        if (recoverOpen_) {
            // Once per account open, before its first job.
            recoverOpen_ = false;
            co_await repository_->endOpenSessions(openedAt_);
            if (!mayRun(epoch)) {
                co_return;
            }
        }
        const std::vector<qint64> ids = co_await repository_->unfinished();
        // Asked again because a hold, a switch or live assist may have begun while the list was
        // being read.
        if (ids.empty() || !mayRun(epoch) || liveActive()) {
            co_return;
        }
        // False after a failure or a stop, which ends the pass with the remaining ids untouched.
        const bool clean = co_await runOne(ids.front());
        if (!clean) {
            co_return;
        }
    }
}

QCoro::Task<bool> CoachingCubit::runOne(qint64 sessionId) {
    auto job = std::make_shared<Job>();
    job_ = job;
    const std::weak_ptr<CoachingCubit> weak = sharedFromThis<CoachingCubit>();
    job->subscription = repository_->review(sessionId).listen(
        [weak, job, sessionId](const Result<CoachingProgress>& event) {
            if (const auto self = weak.lock()) {
                self->onProgress(sessionId, event, *job);
            }
        },
        [job](std::exception_ptr) {
            job->failed = true;
            job->ended.complete();
        },
        [job] { job->ended.complete(); }, /*cancelOnError=*/true);
    co_await job->ended.wait();
    // pause() may have taken the job out of job_ already, so only this same job is cleared.
    if (job_ == job) {
        job_.reset();
    }
    co_return !job->failed && !job->stopped;
}

void CoachingCubit::onProgress(qint64 sessionId, const Result<CoachingProgress>& event, Job& job) {
    // An event that still arrives after a pause must not refill the state that was emptied.
    if (job.stopped) {
        return;
    }
    if (event.isFailure()) {
        // Only marks the job; runOne goes on waiting until the stream itself ends.
        job.failed = true;
        emit(CoachingState{.failure = CoachingFailureNote{event.failure().message(), sessionId}});
        return;
    }
    if (const auto* stage = std::get_if<CoachingStage>(&event.value())) {
        // The last finished job stays visible while the next one progresses, but an earlier
        // failure is dropped.
        emit(CoachingState{.stage = *stage, .finished = state().finished});
    } else if (const auto* finished = std::get_if<CoachingFinished>(&event.value())) {
        emit(CoachingState{.finished = *finished});
    }
}

QCoro::Task<> CoachingCubit::pause() {
    const auto self = sharedFromThis<CoachingCubit>();
    // Taken out before the await, so a second pause() during the cancellation finds no job and
    // returns.
    const std::shared_ptr<Job> job = std::exchange(job_, nullptr);
    if (!job) {
        co_return;
    }
    // Set before the completion wakes runOne, which reads it to report the job as not clean.
    job->stopped = true;
    job->ended.complete();
    co_await job->subscription.cancel();
}

QCoro::Task<> CoachingCubit::hold(bool on) {
    const auto self = sharedFromThis<CoachingCubit>();
    if (on == held_) {
        co_return;
    }
    // Changed before pause(), so a pass that resumes meanwhile already sees the hold.
    held_ = on;
    if (on) {
        co_await pause();
        emit(CoachingState{});
    } else {
        co_await runQuietly();
    }
}

QCoro::Task<> CoachingCubit::restart() {
    const auto self = sharedFromThis<CoachingCubit>();
    leaving_ = false;
    // Raised here as well as in leaveAccount, so a pass begun between the two calls also ends.
    ++epoch_;
    opened();
    co_await pause();
    emit(CoachingState{});
    co_await runQuietly();
}

QCoro::Task<> CoachingCubit::leaveAccount() {
    const auto self = sharedFromThis<CoachingCubit>();
    leaving_ = true;
    ++epoch_;
    co_await pause();
}

QCoro::Task<> CoachingCubit::retry(qint64 sessionId) {
    const auto self = sharedFromThis<CoachingCubit>();
    // Errors reach the caller here, unlike in runQuietly. With a loop already running, the session
    // waits for its turn in the next reading of the list.
    co_await repository_->retry(sessionId);
    co_await runPending();
}

QCoro::Task<> CoachingCubit::close() {
    const auto self = sharedFromThis<CoachingCubit>();
    // Ended first, so that no later status starts the queue during the closing.
    co_await liveSub_.cancel();
    closeStates();
    co_await pause();
}

}  // namespace tandiq
