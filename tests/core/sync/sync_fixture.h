#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "core/async/shared_completion.h"
#include "core/sync/sync_remote.h"
#include "database_fixture.h"

namespace tandiq::test {

// A backend that keeps the pushed changes and serves the queued pages, with
// an account that the test sets, and gates that hold a push or pull until the
// test opens them.
class FakeSyncRemote final : public SyncRemote {
public:
    std::optional<QString> currentAccount = QStringLiteral("account-1");
    std::vector<std::vector<RemoteRow>> pushes;
    // Every change known to the backend, served by seq after the cursor.
    std::vector<RemoteRow> changes;
    std::vector<qint64> pullCursors;
    std::optional<std::string> failWith;
    // When set, the next push or pull waits for it.
    std::optional<SharedCompletion> gate;
    // Runs when a push arrives, before it is accepted.
    std::function<void()> onPush;

    std::optional<QString> account() const override { return currentAccount; }
    QCoro::Task<> push(std::vector<RemoteRow> rows) override;
    QCoro::Task<PulledPage> pull(qint64 after, int limit) override;

    // Adds a change with the next sequence number.
    void serve(RemoteRow row);
    std::size_t pushedCount() const;
};

// A real database with the sync bookkeeping installed, and raw access to it.
class SyncDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override;

    void exec(const QString& sql, const std::vector<SqlValue>& args = {});
    std::vector<SqlRow> query(const QString& sql, const std::vector<SqlValue>& args = {});
    qint64 count(const QString& table);
    // A single integer or text of a select's first row.
    qint64 integer(const QString& sql, const std::vector<SqlValue>& args = {});
    QString text(const QString& sql, const std::vector<SqlValue>& args = {});

    qint64 addSession(qint64 startedAt = 1700000000);
    QString uidOf(const QString& table, qint64 id);
    struct Entry {
        QString tbl;
        QString uid;
        qint64 deleted;
        qint64 at;
    };
    std::vector<Entry> outbox();
};

RemoteRow change(QString tbl, QString uid, nlohmann::ordered_json data, qint64 at);
RemoteRow deletion(QString tbl, QString uid, qint64 at);

}  // namespace tandiq::test
