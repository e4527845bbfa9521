#include "core/sync/sync_engine.h"

#include "core/sync/sync_apply.h"
#include "core/sync/sync_outbox.h"

namespace tandiq {

SyncEngine::SyncEngine(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemote> remote,
                       std::function<bool()> isCurrent, std::function<bool()> isCurrentOnWorker)
    : database_(std::move(database)),
      remote_(std::move(remote)),
      isCurrent_(std::move(isCurrent)),
      isCurrentOnWorker_(std::move(isCurrentOnWorker)),
      generation_(database_->generation()) {
    if (!isCurrentOnWorker_) {
        isCurrentOnWorker_ = [] { return true; };
    }
}

bool SyncEngine::current() const {
    return isCurrent_() && database_->isCurrent(generation_);
}

QCoro::Task<> SyncEngine::push() {
    while (current()) {
        QCoro::Task<PushBatch> reading = database_->run([](DatabaseSession& session) {
            return readPushBatch(session, kPushBatch, kMaxRowBytes);
        });
        PushBatch batch = co_await std::move(reading);
        if (batch.entries.empty()) {
            co_return;
        }
        // The account is checked just before sending and again before the
        // outbox is touched: a run that outlives an account switch sends
        // nothing of one account to another and deletes nothing of the next.
        if (!current()) {
            co_return;
        }
        if (!batch.changes.empty()) {
            co_await remote_->push(std::move(batch.changes));
        }
        if (!current()) {
            co_return;
        }
        const bool shortBatch = batch.entries.size() < static_cast<size_t>(kPushBatch);
        QCoro::Task<> removing =
            database_->run([entries = std::move(batch.entries)](DatabaseSession& session) {
                removePushed(session, entries);
            });
        co_await std::move(removing);
        if (shortBatch) {
            co_return;
        }
    }
}

QCoro::Task<bool> SyncEngine::pull() {
    QCoro::Task<std::vector<SqlRow>> readingCursor =
        database_->customSelect(QStringLiteral("SELECT cursor FROM sync_state"));
    const std::vector<SqlRow> state = co_await std::move(readingCursor);
    qint64 cursor = state.empty() ? 0 : state.front().readInt(QStringLiteral("cursor"));

    std::vector<RemoteRow> fetched;
    for (;;) {
        std::vector<RemoteRow> page = co_await remote_->pull(cursor, kPullPage);
        const bool full = page.size() >= static_cast<size_t>(kPullPage);
        if (!page.empty()) {
            cursor = page.back().seq;
        }
        fetched.insert(fetched.end(), std::make_move_iterator(page.begin()),
                       std::make_move_iterator(page.end()));
        if (!full) {
            break;
        }
    }
    if (fetched.empty() || !current()) {
        co_return false;
    }
    QCoro::Task<bool> applying =
        database_->run([fetched = std::move(fetched), cursor,
                        check = isCurrentOnWorker_](DatabaseSession& session) {
            return applyPulledChanges(session, fetched, cursor, check);
        });
    if (!co_await std::move(applying)) {
        co_return false;
    }
    database_->markTablesUpdated(database_->allTables());
    co_return true;
}

QCoro::Task<bool> SyncEngine::sync() {
    const bool pulled = co_await pull();
    co_await push();
    co_return pulled;
}

}  // namespace tandiq
