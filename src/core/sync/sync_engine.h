#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>

#include "core/database/app_database.h"
#include "core/sync/sync_outbox.h"
#include "core/sync/sync_remote.h"

namespace tandiq {

// One account's sync worker: pushes the outbox to the backend and applies the
// backend's changes to the open database.
//
// `isCurrent` tells, on the event loop, whether this run still belongs to the
// service's current start and account. The apply runs inside one transaction
// on the database worker, where only `isCurrentOnWorker` is asked (it must be
// safe to call from that thread). Writes also stop once the executor has moved
// to another account's file since the engine was made. Pulled changes that
// are skipped go to `debugLog`, one line each (the debug log when not given).
class SyncEngine {
public:
    static constexpr int kPushBatch = 500;
    static constexpr int kPullPage = 1000;
    // The largest row data a change carries either way, as JSON text in
    // UTF-8: a larger row is neither sent nor taken.
    static constexpr qint64 kMaxRowBytes = 524288;

    using DebugLog = std::function<void(const QString&)>;

    SyncEngine(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemote> remote,
               std::function<bool()> isCurrent, std::function<bool()> isCurrentOnWorker = {},
               DebugLog debugLog = {});

    // Sends the outbox oldest first in batches; ends when it is empty, a batch
    // was short, or the run is no longer current.
    QCoro::Task<> push();
    // Fetches and applies the backend's changes; true when fetched changes were
    // committed and every table was marked updated. Malformed and oversized
    // changes, and changes whose values do not fit their columns, are skipped
    // with a log line; a page that does not lead past the cursor fails the
    // pull.
    QCoro::Task<bool> pull();
    // The pull, then the push, also when the pull failed; the pull's result,
    // or its failure once the push has run.
    QCoro::Task<bool> sync();

private:
    bool current() const;
    // `change`: its table, its key and what is wrong with it.
    void logMalformed(const QString& change) const;
    // The next batch, read on the worker; `leaving` are the entries being sent.
    QCoro::Task<PushBatch> readBatch(std::vector<OutboxEntry> leaving);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SyncRemote> remote_;
    std::function<bool()> isCurrent_;
    std::function<bool()> isCurrentOnWorker_;
    DebugLog debugLog_;
    DatabaseGeneration generation_;
};

}  // namespace tandiq
