// The child of the kill test: syncs the listed database files for the
// account whose session the auth folder holds, each until nothing is left to
// pull or push, then exits 0. The test kills it at random moments.
//
//   sync_kill_child BASE_URL API_KEY AUTH_FOLDER DATABASE_FOLDER...
#include <QCoreApplication>
#include <cstdio>

#include "backend_test_kit.h"
#include "core/database/scope/database_module.h"
#include "core/sync/install_sync.h"
#include "core/sync/supabase_sync_remote.h"
#include "core/sync/sync_engine.h"
#include "support/run_task.h"

using namespace tandiq;
using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr,
                     "usage: sync_kill_child BASE_URL API_KEY AUTH_FOLDER DATABASE_FOLDER...\n");
        return 2;
    }
    try {
        test::ClientKit kit(arguments[1], arguments[2], arguments[3]);
        test::runTask(kit.client->initialize(), 30s);
        if (!kit.client->auth().currentSession()) {
            std::fprintf(stderr, "no stored session in %s\n", qPrintable(arguments[3]));
            return 3;
        }
        auto remote = std::make_shared<SupabaseSyncRemote>(kit.client);
        for (qsizetype i = 4; i < arguments.size(); ++i) {
            auto executor = makeUserDatabaseExecutor(
                arguments[i],
                [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
            auto database = std::make_shared<AppDatabase>(executor);
            SyncEngine engine(database, remote, [] { return true; });
            for (;;) {
                const bool pulled = test::runTask(engine.sync(), 120s);
                const auto pending =
                    test::runTask(database->customSelect("SELECT count(*) FROM sync_outbox"));
                if (!pulled && pending.front().at(0).toInt64() == 0) {
                    break;
                }
            }
            test::runTask(executor->close());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sync failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
