/*
 * Wires synchronisation into the locator and adapts two outside pieces to it: Qt's application
 * state becomes a stream of lifecycle changes, and the sync service is put behind the SyncControl
 * interface. Requesting SyncControl builds the service, which in turn builds the remote and the
 * lifecycle. Building starts nothing by a call made here; `start` on the control does that.
 */
#include "app/di/register_sync.h"

#include <QGuiApplication>
#include <QObject>

#include "app/startup/account_controls.h"
#include "core/backend/backend_client.h"
#include "core/database/app_database.h"
#include "core/sync/install_sync.h"
#include "core/sync/supabase_sync_remote.h"
#include "core/sync/sync_service.h"

namespace tandiq {
namespace {

// The GUI application's state as lifecycle changes; without a GUI application
// (headless tests) there are none.
class GuiAppLifecycle final : public AppLifecycle {
public:
    // The application is looked up just once, here. An object built before the QGuiApplication
    // exists therefore stays silent for its whole life.
    GuiAppLifecycle() {
        auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (application == nullptr) {
            return;
        }
        // `context_` as the receiver ends the connection when this object dies. The handler uses
        // its own copy of the controller, because `changes_` is declared later and so destroyed
        // before `context_`.
        QObject::connect(application, &QGuiApplication::applicationStateChanged, &context_,
                         [changes = changes_](Qt::ApplicationState state) mutable {
                             changes.add(toLifecycle(state));
                         });
    }

    Stream<AppLifecycleState> changes() override { return changes_.stream(); }

private:
    static AppLifecycleState toLifecycle(Qt::ApplicationState state) {
        switch (state) {
            case Qt::ApplicationActive:
                return AppLifecycleState::resumed;
            case Qt::ApplicationInactive:
                return AppLifecycleState::inactive;
            case Qt::ApplicationHidden:
                return AppLifecycleState::hidden;
            case Qt::ApplicationSuspended:
                return AppLifecycleState::paused;
        }
        // Reached just for a value outside the four enumerators, which then counts as inactive.
        return AppLifecycleState::inactive;
    }

    QObject context_;
    StreamController<AppLifecycleState> changes_ = StreamController<AppLifecycleState>::broadcast();
};

class SyncServiceControl final : public SyncControl {
public:
    explicit SyncServiceControl(std::shared_ptr<SyncService> service)
        : service_(std::move(service)) {}

    // Returns the service's own task, so whoever awaits it waits for the service itself.
    QCoro::Task<> start(std::chrono::milliseconds firstRunWait) override {
        return service_->start(firstRunWait);
    }
    QCoro::Task<> stop() override { return service_->stop(); }

private:
    std::shared_ptr<SyncService> service_;
};

}  // namespace

SyncBookkeepingInstaller syncBookkeepingInstaller() {
    return [](DatabaseSession& session, bool backfill) { installSync(session, backfill); };
}

void registerSync(ServiceLocator& locator, SyncModule module) {
    // The default must be filled in before the lambda below copies `module.lifecycle`; an empty
    // builder would throw when called.
    if (!module.lifecycle) {
        module.lifecycle = [](ServiceLocator&) { return std::make_shared<GuiAppLifecycle>(); };
    }
    locator.registerLazySingleton<SyncRemote>([](ServiceLocator& services) {
        return std::make_shared<SupabaseSyncRemote>(services.get<BackendClient>());
    });
    // The lifecycle builder is called directly and its result goes to the service, so the
    // lifecycle is not registered with the locator.
    locator.registerLazySingleton<SyncService>(
        [lifecycle = module.lifecycle](ServiceLocator& services) {
            return SyncService::create(services.get<AppDatabase>(), services.get<SyncRemote>(),
                                       services.get<Clock>(), services.get<Sleeper>(),
                                       lifecycle(services));
        });
    locator.registerLazySingleton<SyncControl>([](ServiceLocator& services) {
        return std::make_shared<SyncServiceControl>(services.get<SyncService>());
    });
}

}  // namespace tandiq
