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

namespace {

// Waits for a queued removal, if there is one, and forgets it.
QCoro::Task<> settle(std::optional<QCoro::Task<>>& removing) {
    if (removing) {
        QCoro::Task<> pending = std::move(*removing);
        removing.reset();
        co_await std::move(pending);
    }
}

}  // namespace

QCoro::Task<> SyncEngine::push() {
    // A batch's entries leave the outbox only after the backend accepted it.
    // Their removal is queued on the worker behind the read of the next batch
    // (which skips them), so its commit runs while that batch is on the wire.
    // A queued removal is always waited for, also when a later step fails.
    std::optional<QCoro::Task<>> removing;
    std::exception_ptr failure;
    try {
        std::vector<OutboxEntry> accepted;
        bool lastBatch = false;
        // The account is checked before each batch is read, just before it is
        // sent, and again before the outbox is touched: a run that outlives an
        // account switch sends nothing of one account to another and deletes
        // nothing of the next.
        while (current()) {
            co_await settle(removing);
            std::optional<QCoro::Task<PushBatch>> reading;
            if (!lastBatch) {
                reading.emplace(database_->run([leaving = accepted](DatabaseSession& session) {
                    return readPushBatch(session, kPushBatch, kMaxRowBytes, leaving);
                }));
            }
            if (!accepted.empty()) {
                removing.emplace(
                    database_->run([entries = std::move(accepted)](DatabaseSession& session) {
                        removePushed(session, entries);
                    }));
                accepted.clear();
            }
            if (!reading) {
                break;
            }
            PushBatch batch = co_await std::move(*reading);
            if (batch.entries.empty() || !current()) {
                break;
            }
            if (!batch.changes.empty()) {
                co_await remote_->push(std::move(batch.changes));
            }
            lastBatch = batch.entries.size() < static_cast<size_t>(kPushBatch);
            accepted = std::move(batch.entries);
        }
    } catch (...) {
        failure = std::current_exception();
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
