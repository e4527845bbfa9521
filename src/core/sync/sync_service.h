#pragma once

#include <QCoroTask>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/async/shared_completion.h"
#include "core/async/subscription.h"
#include "core/database/app_database.h"
#include "core/sync/app_lifecycle.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_remote.h"

namespace tandiq {

// Decides when the sync engine runs for the signed-in account: once at start,
// every 60 seconds, 3 seconds after the last local change (push only) and on
// the return to the foreground; never more than one run at a time. Everything
// runs on the event loop; time comes from the injected clock and sleeper.
class SyncService : public std::enable_shared_from_this<SyncService> {
public:
    static constexpr std::chrono::seconds kPeriod{60};
    static constexpr std::chrono::seconds kChangeDelay{3};
    static constexpr std::chrono::seconds kDefaultFirstRunWait{10};
    static constexpr std::chrono::seconds kStopWait{5};

    using DebugLog = SyncEngine::DebugLog;

    static std::shared_ptr<SyncService> create(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<SyncRemote> remote,
                                               std::shared_ptr<Clock> clock,
                                               std::shared_ptr<Sleeper> sleeper,
                                               std::shared_ptr<AppLifecycle> lifecycle = nullptr,
                                               DebugLog debugLog = {});

    // Stops, then starts for the remote's current account (stays stopped
    // without one). Completes after the first run or `wait`, whichever is first;
    // the run goes on after a time-out.
    QCoro::Task<> start(std::chrono::milliseconds wait = kDefaultFirstRunWait);
    // Completes when the run in flight has ended, or after at most 5 seconds.
    QCoro::Task<> stop();
    // The run that serves the request: a new one, or the one in flight,
    // whatever its kind. Never fails.
    QCoro::Task<> syncNow(bool pull = true);

    bool isRunning() const { return running_; }
    bool hasRunInFlight() const { return inFlight_.has_value(); }

private:
    SyncService(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemote> remote,
                std::shared_ptr<Clock> clock, std::shared_ptr<Sleeper> sleeper,
                std::shared_ptr<AppLifecycle> lifecycle, DebugLog debugLog);

    struct InFlight {
        quint64 id;
        SharedCompletion done;
    };

    void onTableUpdate();
    QCoro::Task<> waitAtMost(SharedCompletion done, std::chrono::milliseconds limit);

    static QCoro::Task<> runOnce(std::weak_ptr<SyncService> weak,
                                 std::shared_ptr<SyncEngine> engine, bool pull, quint64 id,
                                 SharedCompletion done);
    static QCoro::Task<> periodicLoop(std::weak_ptr<SyncService> weak, quint64 generation);
    static QCoro::Task<> changeLoop(std::weak_ptr<SyncService> weak, quint64 generation);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SyncRemote> remote_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Sleeper> sleeper_;
    std::shared_ptr<AppLifecycle> lifecycle_;
    DebugLog debugLog_;

    std::shared_ptr<SyncEngine> engine_;
    bool running_ = false;
    quint64 generation_ = 0;
    // Cleared by the stop: the apply on the database worker reads it there.
    std::shared_ptr<std::atomic<bool>> workerCurrent_;
    Subscription tableUpdates_;
    Subscription lifecycleChanges_;
    bool changeTimerRunning_ = false;
    Clock::TimePoint changeDue_;
    std::optional<InFlight> inFlight_;
    quint64 nextRunId_ = 0;
};

}  // namespace tandiq
