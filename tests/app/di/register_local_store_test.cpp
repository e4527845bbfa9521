/*
 * Checks that registering the local store yields one scope, executor and database that work
 * together, and that registration refuses to go on without a support folder.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "app/di/register_local_store.h"
#include "core/database/scope/user_scope.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

TEST(RegisterLocalStoreTest, ResolvesOneExecutorDatabaseAndScopeForTheProcess) {
    QTemporaryDir folder;
    ServiceLocator locator;
    registerLocalStore(locator,
                       {.applicationSupportFolder = [path = folder.path()] { return path; },
                        .installSync = {},
                        .sharedDataOwner = QString()});

    const auto scope = locator.get<UserScope>();
    const auto executor = locator.get<UserDatabaseExecutor>();
    const auto database = locator.get<AppDatabase>();
    EXPECT_EQ(locator.get<UserScope>(), scope);
    EXPECT_EQ(&database->executor(), executor.get());
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    EXPECT_TRUE(scope->sharedDataOwner().isEmpty());

    // The executor fetched before the switch must report the new name, here with the user's id abc
    // as its suffix.
    runTask(scope->switchTo(ScopeUser{"abc", "a@example.com", "A"}));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane_abc"));
    // Closed while the temporary folder still exists; folder is declared first and so destroyed
    // last.
    runTask(executor->close());
}

TEST(RegisterLocalStoreTest, NeedsTheApplicationSupportFolder) {
    ServiceLocator locator;
    EXPECT_THROW(registerLocalStore(locator, {}), std::invalid_argument);
}

}  // namespace
}  // namespace tandiq::test
