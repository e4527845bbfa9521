/*
 * Builds a complete signed-in device for the sync tests and wraps its asynchronous calls so that a
 * test can read as plain steps. The constructor signs in, opens the database and creates the
 * service on top of both, but nothing syncs until sync() is called. The SQL helpers and the
 * snapshot work on the same database the service uses, so they show what a sync has left there.
 */
#include "sync_device.h"

#include "core/database/scope/database_module.h"
#include "core/sync/install_sync.h"
#include "core/sync/sync_outbox.h"
#include "core/sync/sync_tables.h"
#include "support/run_task.h"

namespace tandiq::test {

using namespace std::chrono_literals;

SyncDevice::SyncDevice(const Standin& standin, const QString& email)
    : kit_(standin.baseUrl, standin.apiKey) {
    runTask(kit_.client->initialize());
    runTask(kit_.client->auth().signInWithOtp(email, std::nullopt, true));
    runTask(kit_.client->auth().verifyOtp(email, standin.lastCode(email)));
    executor_ = makeUserDatabaseExecutor(
        files_.path(),
        [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    database_ = std::make_shared<AppDatabase>(executor_);
    // Each line the service hands to the last callback fails the running test.
    service_ = SyncService::create(
        database_, std::make_shared<SupabaseSyncRemote>(kit_.client),
        std::make_shared<SystemClock>(), std::make_shared<TimerSleeper>(), nullptr,
        [](const QString& line) { ADD_FAILURE() << line.toStdString(); });
}

// The service works on the database behind this executor, so it is stopped before the executor
// closes.
SyncDevice::~SyncDevice() {
    runTask(service_->stop());
    runTask(executor_->close());
}

void SyncDevice::sync() {
    if (!service_->isRunning()) {
        runTask(service_->start(30s), 40s);
    }
    // Joins a run still going on, or makes a new full one.
    runTask(service_->syncNow(), 40s);
    // The call above may have joined a run that began before the caller's latest writes; this
    // second one gives those writes a further run.
    runTask(service_->syncNow(), 40s);
}

QString SyncDevice::account() const {
    return kit_.client->auth().currentUser()->id;
}

void SyncDevice::exec(const QString& sql, const std::vector<SqlValue>& args) {
    runTask(database_->customStatement(sql, args));
}

// Gives the first column of the first row, or -1 without a row, so a count of 0 differs from an
// empty result.
qint64 SyncDevice::integer(const QString& sql, const std::vector<SqlValue>& args) {
    const auto rows = runTask(database_->customSelect(sql, args));
    return rows.empty() ? -1 : rows.front().at(0).toInt64();
}

// No row and a NULL value both come back as a null string.
QString SyncDevice::text(const QString& sql, const std::vector<SqlValue>& args) {
    const auto rows = runTask(database_->customSelect(sql, args));
    return rows.empty() || rows.front().at(0).isNull() ? QString() : rows.front().at(0).toText();
}

std::map<QString, nlohmann::ordered_json> syncSnapshot(AppDatabase& database) {
    return runTask(database.run([](DatabaseSession& session) {
        std::map<QString, nlohmann::ordered_json> rows;
        for (const SyncTable& rule : syncTables()) {
            for (const SqlRow& row : session.customSelect(
                     QStringLiteral("SELECT %1 FROM %2").arg(rule.key, rule.name))) {
                const QString key = row.at(0).toText();
                const auto data = readRowData(session, rule, key);
                // A row without data is skipped, and so is "context_documents/listening", while
                // "context_documents/notes" is kept.
                if (data && (rule.name != "context_documents" || key != "listening")) {
                    rows[rule.name + "/" + key] = *data;
                }
            }
        }
        return rows;
    }));
}

std::map<QString, nlohmann::ordered_json> SyncDevice::snapshot() {
    return syncSnapshot(*database_);
}

}  // namespace tandiq::test
