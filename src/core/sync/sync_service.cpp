/*
 * Turns four triggers (start, a periodic loop, a delayed push after table updates, and the return
 * to the foreground) into runs of the sync engine. They all go through syncNow, which launches
 * runOnce or joins the run in flight through its shared completion. Each stop raises generation_,
 * and loops left over from an earlier start end when they next compare their own copy with it.
 * Detached coroutines and listeners hold the service weakly, so none of them keeps it alive while
 * it waits.
 */
#include "core/sync/sync_service.h"

#include <QDebug>
#include <exception>

#include "core/async/detach.h"

namespace tandiq {
namespace {

void writeDebugLine(const QString& line) {
    qDebug().noquote() << line;
}

// Rethrowing is how the type behind the pointer is recovered. The pointer must not be null, which
// runOnce ensures by calling this only after a catch.
QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<> completeAfter(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay,
                            SharedCompletion done) {
    co_await sleeper->sleep(delay);
    done.complete();
}

// One of the two racers in waitAtMost. The loser still calls complete() on the same completion
// later, so a repeated call has to stay harmless.
QCoro::Task<> completeWith(SharedCompletion source, SharedCompletion done) {
    co_await source.wait();
    done.complete();
}

QCoro::Task<> waitFor(SharedCompletion done) {
    co_await done.wait();
}

}  // namespace

std::shared_ptr<SyncService> SyncService::create(std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<SyncRemote> remote,
                                                 std::shared_ptr<Clock> clock,
                                                 std::shared_ptr<Sleeper> sleeper,
                                                 std::shared_ptr<AppLifecycle> lifecycle,
                                                 DebugLog debugLog) {
    // The constructor is private, so std::make_shared could not reach it. The shared_ptr made here
    // is also what shared_from_this and weak_from_this rely on.
    return std::shared_ptr<SyncService>(new SyncService(std::move(database), std::move(remote),
                                                        std::move(clock), std::move(sleeper),
                                                        std::move(lifecycle), std::move(debugLog)));
}

SyncService::SyncService(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemote> remote,
                         std::shared_ptr<Clock> clock, std::shared_ptr<Sleeper> sleeper,
                         std::shared_ptr<AppLifecycle> lifecycle, DebugLog debugLog)
    : database_(std::move(database)),
      remote_(std::move(remote)),
      clock_(std::move(clock)),
      sleeper_(std::move(sleeper)),
      lifecycle_(std::move(lifecycle)),
      debugLog_(debugLog ? std::move(debugLog) : DebugLog(writeDebugLine)) {}

QCoro::Task<> SyncService::start(std::chrono::milliseconds wait) {
    // Keeps the service alive across the awaits below, even if the caller drops its pointer
    // meanwhile.
    const auto self = shared_from_this();
    co_await stop();
    const std::optional<QString> account = remote_->account();
    if (!account) {
        co_return;
    }
    // Has to be read after the stop, which raises the counter. On a new service the stop makes it
    // 1 and the loops keep 1; the next stop makes it 2, and they end at their next check.
    const quint64 generation = generation_;
    // Each start gets a new flag instead of setting the old one again, which would make an engine
    // from before the stop count as current. The engine's callback holds the flag itself and so
    // needs no access to the service.
    auto workerCurrent = std::make_shared<std::atomic<bool>>(true);
    workerCurrent_ = workerCurrent;
    const std::weak_ptr<SyncService> weak = self;
    // The service owns the engine, so a strong pointer in this callback would form a cycle and
    // neither would be freed.
    engine_ = std::make_shared<SyncEngine>(
        database_, remote_,
        [weak, generation, account] {
            const auto service = weak.lock();
            return service && service->running_ && service->generation_ == generation &&
                   service->remote_->account() == account;
        },
        [workerCurrent] { return workerCurrent->load(); }, debugLog_);
    // Must come before the listeners and the first syncNow: while this is false, both syncNow and
    // onTableUpdate do nothing.
    running_ = true;
    if (lifecycle_) {
        lifecycleChanges_ = lifecycle_->changes().listen([weak](const AppLifecycleState& state) {
            const auto service = weak.lock();
            if (service && state == AppLifecycleState::resumed) {
                detach(service->syncNow());
            }
        });
    }
    detach(periodicLoop(weak, generation));
    tableUpdates_ = database_->tableUpdates().listen([weak](const TableUpdates&) {
        if (const auto service = weak.lock()) {
            service->onTableUpdate();
        }
    });

    // Called before `wait` is looked at, so a zero or negative wait still gets its first run and
    // merely does not wait for it.
    QCoro::Task<> first = syncNow();
    if (wait <= std::chrono::milliseconds::zero()) {
        detach(std::move(first));
        co_return;
    }
    SharedCompletion firstDone;
    SharedCompletion::completeWhenDone(std::move(first), firstDone);
    co_await waitAtMost(firstDone, wait);
}

QCoro::Task<> SyncService::stop() {
    const auto self = shared_from_this();
    // These changes come before the first await, so that whatever resumes during the waits below
    // already sees the service as stopped.
    running_ = false;
    ++generation_;
    if (workerCurrent_) {
        workerCurrent_->store(false);
    }
    // A change loop that finds a newer generation returns without clearing this flag. Left set, it
    // would keep onTableUpdate from launching a loop after the next start.
    changeTimerRunning_ = false;
    // The members are emptied before suspending, so another stop that arrives during the
    // cancellation does not cancel the same subscriptions again.
    Subscription updates = std::exchange(tableUpdates_, Subscription());
    Subscription lifecycle = std::exchange(lifecycleChanges_, Subscription());
    co_await updates.cancel();
    co_await lifecycle.cancel();
    if (inFlight_) {
        const SharedCompletion done = inFlight_->done;
        co_await waitAtMost(done, kStopWait);
        // After a time-out the old run may still be going. Forgetting it lets the next start
        // launch its own run instead of joining that one.
        inFlight_.reset();
    }
}

QCoro::Task<> SyncService::syncNow(bool pull) {
    if (!running_) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    if (!inFlight_) {
        const quint64 id = ++nextRunId_;
        inFlight_ = InFlight{id, SharedCompletion()};
        // Copied first because runOnce can finish, and reset inFlight_, before detach returns.
        const SharedCompletion done = inFlight_->done;
        detach(runOnce(weak_from_this(), engine_, pull, id, done));
        return waitFor(done);
    }
    return waitFor(inFlight_->done);
}

// Holds its own reference to the engine, so a run can finish after the service has replaced its
// engine or is gone. An error is logged rather than passed on, and `done` completes either way.
QCoro::Task<> SyncService::runOnce(std::weak_ptr<SyncService> weak,
                                   std::shared_ptr<SyncEngine> engine, bool pull, quint64 id,
                                   SharedCompletion done) {
    std::exception_ptr failure;
    if (engine) {
        try {
            if (pull) {
                co_await engine->sync();
            } else {
                co_await engine->push();
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (const auto service = weak.lock()) {
        if (failure) {
            service->debugLog_(QStringLiteral("Sync failed, retrying later: ") +
                               errorText(failure));
        }
        // A run that outlived the stop must not clear its successor: if run 1 ends while run 2 is
        // registered, the ids differ and run 2 stays. The reset precedes done.complete() so that a
        // resumed waiter calling syncNow gets a new run, not the finished one.
        if (service->inFlight_ && service->inFlight_->id == id) {
            service->inFlight_.reset();
        }
    }
    done.complete();
}

void SyncService::onTableUpdate() {
    if (!running_) {
        return;
    }
    // Each update moves the due time, but a loop already asleep is not woken. With updates at 0 s
    // and 2 s, the loop wakes at 3 s, finds 2 s remaining, sleeps again and pushes at 5 s.
    changeDue_ = clock_->now() + kChangeDelay;
    if (!changeTimerRunning_) {
        changeTimerRunning_ = true;
        detach(changeLoop(weak_from_this(), generation_));
    }
}

QCoro::Task<> SyncService::changeLoop(std::weak_ptr<SyncService> weak, quint64 generation) {
    for (;;) {
        std::shared_ptr<Sleeper> sleeper;
        // The inner block releases the strong pointer before the sleep; only the sleeper is
        // carried over.
        std::chrono::milliseconds remaining{};
        {
            const auto service = weak.lock();
            if (!service || service->generation_ != generation) {
                co_return;
            }
            remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                service->changeDue_ - service->clock_->now());
            if (remaining <= std::chrono::milliseconds::zero()) {
                // Cleared before the push is requested, so that an update arriving from then on
                // launches a new loop.
                service->changeTimerRunning_ = false;
                detach(service->syncNow(false));
                co_return;
            }
            sleeper = service->sleeper_;
        }
        co_await sleeper->sleep(remaining);
    }
}

QCoro::Task<> SyncService::periodicLoop(std::weak_ptr<SyncService> weak, quint64 generation) {
    for (;;) {
        std::shared_ptr<Sleeper> sleeper;
        {
            const auto service = weak.lock();
            if (!service || service->generation_ != generation) {
                co_return;
            }
            sleeper = service->sleeper_;
        }
        co_await sleeper->sleep(kPeriod);
        // Checked again because a stop may have come during the sleep. The run is detached, not
        // awaited, so a slow run does not stretch the period; a tick during it joins that run.
        const auto service = weak.lock();
        if (!service || service->generation_ != generation) {
            co_return;
        }
        detach(service->syncNow());
    }
}

// Completes when `done` does or when the limit has passed, whichever is first. The work behind
// `done` is not cancelled, and the losing sleep also runs to its end.
QCoro::Task<> SyncService::waitAtMost(SharedCompletion done, std::chrono::milliseconds limit) {
    if (done.isCompleted()) {
        co_return;
    }
    SharedCompletion first;
    detach(completeWith(done, first));
    detach(completeAfter(sleeper_, limit, first));
    co_await first.wait();
}

}  // namespace tandiq
