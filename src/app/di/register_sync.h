#pragma once

#include "core/database/migration/schema_migrator.h"
#include "core/di/service_locator.h"
#include "core/sync/app_lifecycle.h"

namespace tandiq {

// What the sync's registrations take that is not a plain constructor call.
struct SyncModule {
    // The application's lifecycle; by default the GUI application's state.
    ServiceLocator::Builder<AppLifecycle> lifecycle;
};

// The bookkeeping installer that the local store's migration runs.
SyncBookkeepingInstaller syncBookkeepingInstaller();

// The registrations of synchronisation, each a lazy singleton: SyncRemote ->
// SupabaseSyncRemote over the backend client, SyncService, and start-up's
// SyncControl over the service (the account hooks start and stop it).
void registerSync(ServiceLocator& locator, SyncModule module = {});

}  // namespace tandiq
