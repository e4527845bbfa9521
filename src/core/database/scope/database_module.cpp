/*
 * Wires the sync installer into a migrator, the migrator into an opener, and the opener into a new
 * shared executor.
 */
#include "core/database/scope/database_module.h"

namespace tandiq {

std::shared_ptr<UserDatabaseExecutor> makeUserDatabaseExecutor(
    QString folder, SyncBookkeepingInstaller installSync) {
    auto migration = std::make_shared<SchemaMigrator>(std::move(installSync));
    return std::make_shared<UserDatabaseExecutor>(
        DatabaseOpener(std::move(folder), std::move(migration)));
}

}  // namespace tandiq
