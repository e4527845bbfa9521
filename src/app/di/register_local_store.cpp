/*
 * Registers the database layer so that AppDatabase and UserScope work over one shared
 * UserDatabaseExecutor. The module's values are copied into the builders, which run only at first
 * use.
 */
#include "app/di/register_local_store.h"

#include <stdexcept>

#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "core/database/scope/user_scope.h"

namespace tandiq {

void registerLocalStore(ServiceLocator& locator, LocalStoreModule module) {
    // Checked at registration, because an empty std::function would otherwise throw only when the
    // database is first opened.
    if (!module.applicationSupportFolder) {
        throw std::invalid_argument("registerLocalStore needs the application-support folder");
    }
    // Both functions are captured by value, since `module` is gone when the builder runs. folder()
    // is called then, not during registration.
    locator.registerLazySingleton<UserDatabaseExecutor>(
        [folder = module.applicationSupportFolder, installSync = module.installSync](
            ServiceLocator&) { return makeUserDatabaseExecutor(folder(), installSync); });
    locator.registerLazySingleton<AppDatabase>([](ServiceLocator& services) {
        return std::make_shared<AppDatabase>(services.get<UserDatabaseExecutor>());
    });
    locator.registerLazySingleton<UserScope>(
        [owner = module.sharedDataOwner](ServiceLocator& services) {
            return std::make_shared<UserScope>(services.get<UserDatabaseExecutor>(),
                                               services.get<AppDatabase>(), owner);
        });
}

}  // namespace tandiq
