#pragma once

#include <QString>
#include <memory>

#include "core/database/migration/schema_migrator.h"
#include "core/database/scope/user_database_executor.h"

namespace tandiq {

// The executor the service wiring registers: on the signed-out database
// "velvane" in `folder`, with the application's migration (and the sync
// bookkeeping installer once the sync is wired in).
std::shared_ptr<UserDatabaseExecutor> makeUserDatabaseExecutor(
    QString folder, SyncBookkeepingInstaller installSync = {});

}  // namespace tandiq
