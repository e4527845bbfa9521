#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// What the coaching report of one session is made from: the session's
// stored coaching, and the coaching queue's running step and last failure
// when they are this session's.
struct SessionReport {
    std::optional<SessionCoaching> coaching;
    std::optional<CoachingStage> stage;
    std::optional<QString> failure;

    bool operator==(const SessionReport&) const = default;
};

// The coaching of the session one detail page shows, for as long as the page
// is open: it reads the stored coaching at once and again whenever the
// queue reports on this session, so the page follows a running job.
class SessionCoachingSource {
public:
    virtual ~SessionCoachingSource() = default;
    virtual const SessionReport& report() const = 0;
    // `changed` runs after every change of report().
    virtual void onChange(std::function<void()> changed) = 0;
    // The report's Retry: puts the session back in the queue and runs it.
    virtual void retry() = 0;
    virtual QCoro::Task<> close() = 0;
};

// Opens the coaching source of each detail page.
class SessionCoachingSources {
public:
    virtual ~SessionCoachingSources() = default;
    virtual std::unique_ptr<SessionCoachingSource> open(qint64 sessionId) = 0;
};

}  // namespace tandiq
