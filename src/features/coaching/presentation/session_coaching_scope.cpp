/*
 * Merges two state streams, the session's stored coaching and the application-wide queue, into one
 * SessionReport. Either stream leads to update(), which rebuilds the report from both current
 * states and calls the listener only on a difference.
 */
#include "features/coaching/presentation/session_coaching_scope.h"

#include "core/async/detach.h"

namespace tandiq {

SessionCoachingScope::SessionCoachingScope(qint64 sessionId,
                                           std::shared_ptr<SessionCoachingCubit> session,
                                           std::shared_ptr<CoachingCubit> queue)
    : sessionId_(sessionId), session_(std::move(session)), queue_(std::move(queue)) {
    sessionStates_ = session_->stream().listen([this](const SessionCoachingState&) { update(); });
    queueStates_ = queue_->stream().listen([this](const CoachingState& state) {
        if (state.concerns(sessionId_)) {
            // The stage or failure shows at once through update() below; the reloaded coaching
            // follows through the session's own stream.
            detach(session_->load(sessionId_));
        }
        update();
    });
    update();
    detach(session_->load(sessionId_));
}

SessionCoachingScope::~SessionCoachingScope() {
    detach(sessionStates_.cancel());
    detach(queueStates_.cancel());
}

void SessionCoachingScope::retry() {
    detach(queue_->retry(sessionId_));
}

QCoro::Task<> SessionCoachingScope::close() {
    // Dropped first, so the page is not called back while the cancellations are awaited.
    changed_ = {};
    co_await queueStates_.cancel();
    co_await sessionStates_.cancel();
    co_await session_->close();
}

void SessionCoachingScope::update() {
    const CoachingState& queue = queue_->state();
    SessionReport report{session_->state().coaching, queue.stageOf(sessionId_),
                         queue.failureOf(sessionId_)};
    // Queue states about other sessions mostly end here: with nothing set for session 5, a stage
    // of session 7 gives session 5 an equal report.
    if (report == report_) {
        return;
    }
    report_ = std::move(report);
    if (changed_) {
        changed_();
    }
}

}  // namespace tandiq
