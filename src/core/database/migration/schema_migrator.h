#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/database/schema/table_schema.h"
#include "core/database/session/database_open_handler.h"

namespace tandiq {

class DatabaseSession;

// Sets up the sync bookkeeping (its tables, row ids and triggers) inside the
// migration's transaction; `backfill` queues the rows a file already holds.
using SyncBookkeepingInstaller = std::function<void(DatabaseSession& session, bool backfill)>;

// The migration of the application database: a new file is created at the
// current schema version, an older file is upgraded step by step, a newer file
// is refused untouched. Creation and upgrade each run in one transaction, so a
// failed step leaves the file exactly at its old version.
class SchemaMigrator final : public DatabaseOpenHandler {
public:
    explicit SchemaMigrator(SyncBookkeepingInstaller installSync = {});

    void verify(DatabaseSession& session) const override;
    void migrate(DatabaseSession& session) const override;

    // The handlers, each run inside the migration's transaction but beforeOpen.
    void onCreate(DatabaseSession& session) const;
    void onUpgrade(DatabaseSession& session, int from) const;
    void beforeOpen(DatabaseSession& session) const;

    // Adds the listed columns a table lacks, in the given order; creates the
    // table whole when it does not exist.
    static void ensureColumns(DatabaseSession& session, const TableSchema& table,
                              const std::vector<QString>& columns);

private:
    SyncBookkeepingInstaller installSync_;
};

}  // namespace tandiq
