#include <QPointer>
#include <QQmlApplicationEngine>
#include <QWindow>

#include "app/di/configure_dependencies.h"
#include "app/di/register_platform_services.h"
#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "app/startup/startup_sequence.h"
#include "core/async/clock.h"
#include "core/async/detach.h"
#include "core/backend/preferences_store.h"
#include "core/database/scope/application_support_folder.h"
#include "engine/channel/app_entry_c_api.h"
#include "engine/channel/c_api_binary_messenger.h"

namespace tandiq {
namespace {

StartupEnvironment makeEnvironment(QQmlApplicationEngine& engine,
                                   std::shared_ptr<channel::BinaryMessenger> messenger) {
    auto cipher = platformSecretCipher();
    return StartupEnvironment{
        .initialiseToolkit = {},
        .initialiseWindowManager = {},
        .secretCipher = cipher,
        .applicationSupportFolder = standardApplicationSupportFolder,
        .preferences = std::make_shared<SettingsPreferencesStore>(),
        .http = std::make_shared<HttpClient>(),
        .clock = std::make_shared<SystemClock>(),
        .sleeper = std::make_shared<TimerSleeper>(),
        .configureDependencies = [cipher, messenger,
                                  qml = QPointer<QQmlApplicationEngine>(&engine)](
                                     std::shared_ptr<BackendClient> client) -> ServiceLocator& {
            ServiceLocator::Builder<channel::BinaryMessenger> channelMessenger;
            if (messenger) {
                channelMessenger = [messenger](ServiceLocator&) { return messenger; };
            }
            // The root view's window; none before it is loaded or after shut-down.
            auto mainWindow = [qml]() -> QWindow* {
                if (!qml || qml->rootObjects().isEmpty()) {
                    return nullptr;
                }
                return qobject_cast<QWindow*>(qml->rootObjects().first());
            };
            return configureDependencies(AppModules{
                .supabase = std::move(client),
                .platform = {.secretCipher = [cipher](ServiceLocator&) { return cipher; },
                             .channelMessenger = channelMessenger,
                             .hotkeyPlatform = {},
                             .mainWindow = mainWindow},
                .applicationSupportFolder = standardApplicationSupportFolder,
            });
        },
        .showRootView =
            [&engine] {
                installScreens(engine, getIt());
                engine.load(kRootQmlUrl);
            },
    };
}

// The application's objects that need the GUI alive: they go when the engine
// shuts down, before the program's GUI application does.
struct Application {
    std::unique_ptr<QQmlApplicationEngine> qml = std::make_unique<QQmlApplicationEngine>();
    std::shared_ptr<StartupSequence> startup;
};

std::unique_ptr<Application>& application() {
    static std::unique_ptr<Application> instance;
    return instance;
}

void shutDown(TandiqPluginRegistrarRef /*registrar*/) {
    application().reset();
}

}  // namespace
}  // namespace tandiq

// Starts the application on the engine's event loop. The command-line
// arguments are not read.
extern "C" TANDIQ_EXPORT void TandiqAppMain(int /*argc*/, char** /*argv*/,
                                            TandiqPluginRegistrarRef registrar) {
    auto& application = tandiq::application();
    if (application) {
        return;
    }
    application = std::make_unique<tandiq::Application>();
    std::shared_ptr<tandiq::channel::BinaryMessenger> messenger;
    if (registrar) {
        messenger = std::make_shared<tandiq::channel::CApiBinaryMessenger>(registrar);
    }
    application->startup = tandiq::StartupSequence::create(
        tandiq::makeEnvironment(*application->qml, std::move(messenger)));
    if (registrar) {
        registrar->setDestroyedCallback(registrar->host, &tandiq::shutDown);
    }
    tandiq::detach(application->startup->run());
}
