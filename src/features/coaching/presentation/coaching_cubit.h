#pragma once

#include <QDateTime>
#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/async/cubit.h"
#include "core/services/auth/auth_service.h"
#include "features/coaching/domain/coaching_repository.h"
#include "features/coaching/domain/live_activity.h"
#include "features/coaching/presentation/coaching_state.h"

namespace tandiq {

// The application-wide coaching queue: runs the jobs of this device's
// sessions that still need coaching, oldest first and one at a time,
// whenever the application is otherwise quiet. It stands aside while live
// assist starts or listens, while practice mode is on (hold), while the
// account is being switched (leaveAccount .. restart) and while nobody is
// signed in. It lives as long as the process.
class CoachingCubit final : public Cubit<CoachingState> {
public:
    // Subscribes to live assist's status.
    static std::shared_ptr<CoachingCubit> create(std::shared_ptr<CoachingRepository> repository,
                                                 std::shared_ptr<AuthService> auth,
                                                 std::shared_ptr<LiveActivity> liveAssist,
                                                 std::shared_ptr<const Clock> clock);

    // Works through the queue until something stops it; finishes when it
    // stops. Only one loop runs at a time: a call while one runs finishes at
    // once and has that loop read the queue again before it stops.
    QCoro::Task<> runPending();
    // The Retry button: puts the session back in the queue and runs it.
    QCoro::Task<> retry(qint64 sessionId);
    // True exactly while practice mode is on: holds the queue (stopping the
    // running job and emptying the state) or releases it.
    QCoro::Task<> hold(bool on);
    // After every account switch: stops the running job, empties the state
    // and runs the queue of the account now open.
    QCoro::Task<> restart();
    // Before every account switch: stops the running job and keeps the queue
    // still until restart().
    QCoro::Task<> leaveAccount();
    // Stops the running job; it keeps its stored status and resumes later.
    QCoro::Task<> pause();
    QCoro::Task<> close() override;

private:
    // One job: its review subscription and how its run ended.
    struct Job;

    CoachingCubit(std::shared_ptr<CoachingRepository> repository, std::shared_ptr<AuthService> auth,
                  std::shared_ptr<LiveActivity> liveAssist, std::shared_ptr<const Clock> clock);

    void onLive(LiveStatus status);
    // Live assist is starting or listening.
    bool liveActive() const;
    // Nothing keeps the queue still.
    bool mayRun(quint64 epoch) const;
    void opened();
    // runPending for the callers that do not wait (live assist's status, the
    // account hook, the practice-mode signal): its errors, such as a database
    // that cannot be read, are dropped and the queue stays idle.
    QCoro::Task<> runQuietly();
    // One pass of the queue: runs jobs until something stops it.
    QCoro::Task<> pass();
    QCoro::Task<bool> runOne(qint64 sessionId);
    void onProgress(qint64 sessionId, const Result<CoachingProgress>& event, Job& job);

    std::shared_ptr<CoachingRepository> repository_;
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<LiveActivity> liveAssist_;
    std::shared_ptr<const Clock> clock_;
    Subscription liveSub_;
    std::optional<LiveStatus> lastLive_;
    bool running_ = false;
    // A start asked for while a loop was running: the loop passes again.
    bool again_ = false;
    bool held_ = false;
    bool leaving_ = false;
    // Raised by every account change, so a pass begun in one account never
    // starts a job in the next.
    quint64 epoch_ = 0;
    // Set when an account opens; the first pass of the queue then ends the
    // periods that account left open, those begun before `openedAt_`.
    bool recoverOpen_ = true;
    QDateTime openedAt_;
    std::shared_ptr<Job> job_;
};

}  // namespace tandiq
