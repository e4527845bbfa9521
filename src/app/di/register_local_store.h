#pragma once

#include <QString>
#include <functional>

#include "core/database/migration/schema_migrator.h"
#include "core/di/service_locator.h"

namespace tandiq {

// What the local store's registrations take that is not a plain constructor call.
struct LocalStoreModule {
    // The per-user application-support folder that holds the database files.
    std::function<QString()> applicationSupportFolder;
    // Sets up the sync bookkeeping inside the migration (given by the sync).
    SyncBookkeepingInstaller installSync;
    // The e-mail address of the one account that adopts the signed-out data;
    // empty: no account does.
    QString sharedDataOwner;
};

// The registrations of the local store, each a lazy singleton:
// UserDatabaseExecutor (on "velvane"), AppDatabase over it, and UserScope.
void registerLocalStore(ServiceLocator& locator, LocalStoreModule module);

}  // namespace tandiq
