#pragma once

#include <memory>

#include "features/coaching/domain/session_report.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_cubit.h"

namespace tandiq {

// The coaching a session's detail page follows: a SessionCoachingCubit of its
// own that loads the session at once, and again whenever the queue's state
// has a stage, a finished job or a failure of this session.
class SessionCoachingScope final : public SessionCoachingSource {
public:
    SessionCoachingScope(qint64 sessionId, std::shared_ptr<SessionCoachingCubit> session,
                         std::shared_ptr<CoachingCubit> queue);
    ~SessionCoachingScope() override;

    const SessionReport& report() const override { return report_; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }
    void retry() override;
    QCoro::Task<> close() override;

private:
    void update();

    qint64 sessionId_;
    std::shared_ptr<SessionCoachingCubit> session_;
    std::shared_ptr<CoachingCubit> queue_;
    Subscription sessionStates_;
    Subscription queueStates_;
    SessionReport report_;
    std::function<void()> changed_;
};

// Opens a scope over the locator's holders for each detail page.
class SessionCoachingScopes final : public SessionCoachingSources {
public:
    using MakeSessionHolder = std::function<std::shared_ptr<SessionCoachingCubit>()>;

    SessionCoachingScopes(MakeSessionHolder makeSessionHolder, std::shared_ptr<CoachingCubit> queue)
        : makeSessionHolder_(std::move(makeSessionHolder)), queue_(std::move(queue)) {}

    std::unique_ptr<SessionCoachingSource> open(qint64 sessionId) override {
        return std::make_unique<SessionCoachingScope>(sessionId, makeSessionHolder_(), queue_);
    }

private:
    MakeSessionHolder makeSessionHolder_;
    std::shared_ptr<CoachingCubit> queue_;
};

}  // namespace tandiq
