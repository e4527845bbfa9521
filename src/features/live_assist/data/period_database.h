#pragma once

#include <memory>

#include "core/database/app_database.h"
#include "core/database/worker/database_connection.h"

namespace tandiq {

// The account's database as it was when a listening period began. Every job
// of the period goes to that file, also after the account changed: once the
// switch has closed the shared connection, the period opens the same file on
// a connection of its own. So the period's late steps finish in the account
// it belongs to and never land in the next account's file. Table changes are
// announced only while that file is still the open one.
class PeriodDatabase {
public:
    explicit PeriodDatabase(std::shared_ptr<AppDatabase> database);

    // The table descriptors.
    const AppDatabase& tables() const { return *database_; }

    template <class F>
    QCoro::Task<std::invoke_result_t<F&, DatabaseSession&>> run(F job) {
        return connection()->run(std::move(job), [database = database_, generation = generation_](
                                                     const TableUpdates& updates) {
            if (database->isCurrent(generation)) {
                database->markTablesUpdated(updates);
            }
        });
    }

private:
    const std::shared_ptr<DatabaseConnection>& connection();

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<DatabaseConnection> connection_;
    DatabaseGeneration generation_;
};

// The session a listening period records into, once its set-up has reached
// the transcription: answers asked meanwhile are stored under it, in the
// period's own database.
struct OpenSession {
    qint64 id = 0;
    std::shared_ptr<PeriodDatabase> database;
};

}  // namespace tandiq
