#include "core/sync/sync_engine.h"

#include <QDebug>
#include <stdexcept>

#include "core/sync/sync_apply.h"
#include "core/sync/sync_outbox.h"
#include "core/sync/sync_values.h"

namespace tandiq {

SyncEngine::SyncEngine(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemote> remote,
                       std::function<bool()> isCurrent, std::function<bool()> isCurrentOnWorker,
                       DebugLog debugLog)
    : database_(std::move(database)),
      remote_(std::move(remote)),
      isCurrent_(std::move(isCurrent)),
      isCurrentOnWorker_(std::move(isCurrentOnWorker)),
      debugLog_(std::move(debugLog)),
      generation_(database_->generation()) {
    if (!isCurrentOnWorker_) {
        isCurrentOnWorker_ = [] { return true; };
    }
    if (!debugLog_) {
        debugLog_ = [](const QString& line) { qDebug().noquote() << line; };
    }
}

bool SyncEngine::current() const {
    return isCurrent_() && database_->isCurrent(generation_);
}

void SyncEngine::logMalformed(const QString& change) const {
    debugLog_(QStringLiteral("Sync skipped a malformed change of ") + change);
}

namespace {

// Waits for a job given to the worker, if there is one, and forgets it.
template <class T>
QCoro::Task<> settle(std::optional<QCoro::Task<T>>& job) {
    if (job) {
        QCoro::Task<T> pending = std::move(*job);
        job.reset();
        co_await std::move(pending);
    }
}

}  // namespace

QCoro::Task<PushBatch> SyncEngine::readBatch(std::vector<OutboxEntry> leaving) {
    return database_->run([leaving = std::move(leaving)](DatabaseSession& session) {
        return readPushBatch(session, kPushBatch, kMaxRowBytes, leaving);
    });
}

QCoro::Task<> SyncEngine::push() {
    // Batches go out one at a time, oldest first, and a batch's entries leave
    // the outbox only after the backend accepted it. The worker works beside
    // the wire: while a batch is sent, the next one is read (skipping the
    // entries being sent), and the removal of an accepted batch runs while the
    // next one is sent. A job given to the worker is always waited for, also
    // when a later step fails.
    std::optional<QCoro::Task<PushBatch>> reading;
    std::optional<QCoro::Task<>> removing;
    std::exception_ptr failure;
    try {
        if (current()) {
            reading.emplace(readBatch({}));
        }
        while (reading) {
            QCoro::Task<PushBatch> read = std::move(*reading);
            reading.reset();
            PushBatch batch = co_await std::move(read);
            // The account is checked just before a batch is sent and again
            // before its entries are removed: a run that outlives an account
            // switch sends nothing of one account to another and deletes
            // nothing of the next.
            if (batch.entries.empty() || !current()) {
                break;
            }
            std::optional<QCoro::Task<>> sending;
            if (!batch.changes.empty()) {
                sending.emplace(remote_->push(std::move(batch.changes)));
            }
            if (batch.entries.size() == static_cast<size_t>(kPushBatch)) {
                reading.emplace(readBatch(batch.entries));
            }
            co_await settle(sending);
            if (!current()) {
                break;
            }
            co_await settle(removing);
            removing.emplace(
                database_->run([entries = std::move(batch.entries)](DatabaseSession& session) {
                    removePushed(session, entries);
                }));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await settle(reading);
    } catch (...) {
        // A read left over is no longer wanted: its failure is no news.
    }
    try {
        co_await settle(removing);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<bool> SyncEngine::pull() {
    QCoro::Task<std::vector<SqlRow>> readingCursor =
        database_->customSelect(QStringLiteral("SELECT cursor FROM sync_state"));
    const std::vector<SqlRow> state = co_await std::move(readingCursor);
    qint64 cursor = state.empty() ? 0 : state.front().readInt(QStringLiteral("cursor"));

    // Skipped changes count as fetched: the cursor moves past them, as past
    // a change of a table without a rule, so each is logged once.
    std::vector<RemoteRow> fetched;
    bool received = false;
    for (;;) {
        PulledPage page = co_await remote_->pull(cursor, kPullPage);
        if (page.items == 0) {
            break;
        }
        // Asking after the same cursor again would bring the same page for ever.
        if (!page.lastSeq || *page.lastSeq <= cursor) {
            throw std::runtime_error("The backend's changes after sequence number " +
                                     std::to_string(cursor) + " do not lead past it");
        }
        received = true;
        cursor = *page.lastSeq;
        for (const QString& malformed : page.malformed) {
            logMalformed(malformed);
        }
        for (RemoteRow& change : page.changes) {
            const qint64 bytes = change.data ? dataBytes(*change.data) : 0;
            if (bytes > kMaxRowBytes) {
                debugLog_(
                    QStringLiteral("Sync skipped an oversized change of %1 %2: %3 bytes of data")
                        .arg(change.tbl, change.uid)
                        .arg(bytes));
                continue;
            }
            fetched.push_back(std::move(change));
        }
        if (page.items < static_cast<size_t>(kPullPage)) {
            break;
        }
    }
    if (!received || !current()) {
        co_return false;
    }
    QCoro::Task<AppliedPull> applying =
        database_->run([fetched = std::move(fetched), cursor,
                        check = isCurrentOnWorker_](DatabaseSession& session) mutable {
            return applyPulledChanges(session, std::move(fetched), cursor, check);
        });
    const AppliedPull applied = co_await std::move(applying);
    if (!applied.committed) {
        co_return false;
    }
    // Logged once: the committed cursor has moved past them.
    for (const QString& skipped : applied.skipped) {
        logMalformed(skipped);
    }
    database_->markTablesUpdated(database_->allTables());
    co_return true;
}

QCoro::Task<bool> SyncEngine::sync() {
    // A backend that keeps failing the pull must not keep local changes from
    // going out.
    bool pulled = false;
    std::exception_ptr pullFailure;
    try {
        pulled = co_await pull();
    } catch (...) {
        pullFailure = std::current_exception();
    }
    co_await push();
    if (pullFailure) {
        std::rethrow_exception(pullFailure);
    }
    co_return pulled;
}

}  // namespace tandiq
