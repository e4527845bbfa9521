#pragma once

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "backend_test_kit.h"
#include "core/database/app_database.h"
#include "core/sync/supabase_sync_remote.h"
#include "core/sync/sync_service.h"
#include "standin.h"

namespace tandiq::test {

// One device of an account: its own backend client signed in through the
// stand-in, its own database file with the sync bookkeeping, and a sync
// service on real time over both.
// Every synchronised row of a database as it would be sent, keyed by table
// and key (the device's own listening document left out).
std::map<QString, nlohmann::ordered_json> syncSnapshot(AppDatabase& database);

class SyncDevice {
public:
    SyncDevice(const Standin& standin, const QString& email);
    ~SyncDevice();

    // Starts the service (its first run included), or runs a full sync.
    void sync();
    QString account() const;

    void exec(const QString& sql, const std::vector<SqlValue>& args = {});
    qint64 integer(const QString& sql, const std::vector<SqlValue>& args = {});
    QString text(const QString& sql, const std::vector<SqlValue>& args = {});

    // Every synchronised row as it would be sent, keyed by table and key.
    std::map<QString, nlohmann::ordered_json> snapshot();

    std::shared_ptr<AppDatabase> database() const { return database_; }

private:
    ClientKit kit_;
    QTemporaryDir files_;
    std::shared_ptr<UserDatabaseExecutor> executor_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SyncService> service_;
};

}  // namespace tandiq::test
