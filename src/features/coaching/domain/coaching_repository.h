#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <optional>
#include <vector>

#include "core/async/stream.h"
#include "core/error/result.h"
#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// Coaching's data side: the job of one session, its stored result, and the
// sessions that still need it.
class CoachingRepository {
public:
    virtual ~CoachingRepository() = default;

    // Runs the session's job once listened to: progress events, or one
    // failure before the end. Cancelling the subscription stops the job; a
    // stopped job writes nothing more and resumes from its stored status.
    virtual Stream<Result<CoachingProgress>> review(qint64 sessionId) = 0;

    // The stored coaching; none for a session without a known status.
    virtual QCoro::Task<Result<std::optional<SessionCoaching>>> load(qint64 sessionId) = 0;

    // This device's ended sessions that still need coaching, oldest first.
    // A database error reaches the caller.
    virtual QCoro::Task<std::vector<qint64>> unfinished() = 0;

    // Puts a session back in the queue ("coaching" when its recording was
    // already transcribed, else "pending"). A database error reaches the caller.
    virtual QCoro::Task<> retry(qint64 sessionId) = 0;

    // Ends this device's listening periods begun before `startedBefore` that
    // were left open (the window closed or the program stopped mid-period) as
    // their end would have, so they are coached. A database error reaches the
    // caller.
    virtual QCoro::Task<> endOpenSessions(QDateTime startedBefore) = 0;
};

}  // namespace tandiq
