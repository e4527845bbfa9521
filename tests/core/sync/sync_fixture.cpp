/*
 * Implements an in-memory sync backend and a database fixture with the bookkeeping installed. The
 * fake hands out changes by sequence number and records accepted pushes and requested cursors,
 * while its gate, callback and failure text let a test decide when and how a call ends. The
 * fixture's SQL helpers all go through exec() and query(), which run the database task to its end
 * before returning.
 */
#include "sync_fixture.h"

#include "core/sync/install_sync.h"
#include "support/run_task.h"

namespace tandiq::test {

QCoro::Task<> FakeSyncRemote::push(std::vector<RemoteRow> rows) {
    // The gate serves one call. It is copied and cleared before the wait, so later calls pass
    // freely while this one is held.
    if (gate) {
        const SharedCompletion waiting = *gate;
        gate.reset();
        co_await waiting.wait();
    }
    // This runs after the gate and before failWith is looked at, so the callback can still make
    // this very push fail.
    if (onPush) {
        onPush();
    }
    // A failing push throws before it is recorded, so pushes holds accepted batches only.
    if (failWith) {
        throw std::runtime_error(*failWith);
    }
    pushes.push_back(std::move(rows));
}

QCoro::Task<PulledPage> FakeSyncRemote::pull(qint64 after, int limit) {
    // The cursor is noted before any wait or failure, so failed pulls show up here too.
    pullCursors.push_back(after);
    if (gate) {
        const SharedCompletion waiting = *gate;
        gate.reset();
        co_await waiting.wait();
    }
    if (failWith) {
        throw std::runtime_error(*failWith);
    }
    PulledPage page;
    for (const RemoteRow& row : changes) {
        // With changes 1 to 5, after = 2 and limit = 2, the page holds 3 and 4 and its lastSeq is
        // 4.
        if (row.seq > after && static_cast<int>(page.items) < limit) {
            page.changes.push_back(row);
            page.lastSeq = row.seq;
            ++page.items;
        }
    }
    co_return page;
}

void FakeSyncRemote::serve(RemoteRow row) {
    // Whatever seq the row came with is replaced. Numbers start at 1 and rise along the list,
    // which is the order pull() relies on for lastSeq.
    row.seq = changes.empty() ? 1 : changes.back().seq + 1;
    changes.push_back(std::move(row));
}

std::size_t FakeSyncRemote::pushedCount() const {
    std::size_t total = 0;
    for (const auto& batch : pushes) {
        total += batch.size();
    }
    return total;
}

void SyncDatabaseTest::SetUp() {
    DatabaseTest::SetUp();
    rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
}

void SyncDatabaseTest::exec(const QString& sql, const std::vector<SqlValue>& args) {
    runTask(db->customStatement(sql, args));
}

std::vector<SqlRow> SyncDatabaseTest::query(const QString& sql, const std::vector<SqlValue>& args) {
    return runTask(db->customSelect(sql, args));
}

qint64 SyncDatabaseTest::count(const QString& table) {
    // A table name cannot be bound as a statement argument, so it is put into the text.
    return integer(QStringLiteral("SELECT count(*) FROM %1").arg(table));
}

qint64 SyncDatabaseTest::integer(const QString& sql, const std::vector<SqlValue>& args) {
    const auto rows = query(sql, args);
    // The -1 tells a select without rows from a count of zero.
    return rows.empty() ? -1 : rows.front().at(0).toInt64();
}

QString SyncDatabaseTest::text(const QString& sql, const std::vector<SqlValue>& args) {
    const auto rows = query(sql, args);
    return rows.empty() || rows.front().at(0).isNull() ? QString() : rows.front().at(0).toText();
}

qint64 SyncDatabaseTest::addSession(qint64 startedAt) {
    exec(QStringLiteral("INSERT INTO interview_sessions (started_at) VALUES (?)"), {startedAt});
    // This finds the new row as long as it has the highest id in the table.
    return integer(QStringLiteral("SELECT max(id) FROM interview_sessions"));
}

QString SyncDatabaseTest::uidOf(const QString& table, qint64 id) {
    return text(QStringLiteral("SELECT uid FROM %1 WHERE id = ?").arg(table), {id});
}

std::vector<SyncDatabaseTest::Entry> SyncDatabaseTest::outbox() {
    std::vector<Entry> entries;
    for (const SqlRow& row :
         query(QStringLiteral("SELECT tbl, uid, deleted, at FROM sync_outbox ORDER BY tbl, uid"))) {
        entries.push_back({row.readString("tbl"), row.readString("uid"), row.readInt("deleted"),
                           row.readInt("at")});
    }
    return entries;
}

RemoteRow change(QString tbl, QString uid, nlohmann::ordered_json data, qint64 at) {
    // The seq stays 0 until serve() assigns one.
    return RemoteRow{std::move(tbl), std::move(uid), std::move(data), false, at, 0};
}

RemoteRow deletion(QString tbl, QString uid, qint64 at) {
    return RemoteRow{std::move(tbl), std::move(uid), std::nullopt, true, at, 0};
}

}  // namespace tandiq::test
