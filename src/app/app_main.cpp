#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <stdexcept>

#include "app/di/configure_dependencies.h"
#include "app/di/register_platform_services.h"
#include "app/di/shut_down_services.h"
#include "app/root/root_view.h"
#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "app/root/startup_failure.h"
#include "app/startup/startup_sequence.h"
#include "core/async/clock.h"
#include "core/async/detach.h"
#include "core/backend/preferences_store.h"
#include "core/database/scope/application_support_folder.h"
#include "engine/channel/app_entry_c_api.h"
#include "engine/channel/c_api_binary_messenger.h"

namespace tandiq {
namespace {

// The application's objects, all of which need the GUI alive: they go when
// the engine shuts down, before the program's GUI application does, in the
// reverse order of their making: the root view, the QML engine it was made in,
// start-up, then the services (the database closed first).
struct Application {
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() {
        rootView.reset();
        qml.reset();
        startup.reset();
        shutDownServices(*services);
    }

    std::unique_ptr<ServiceLocator> services = std::make_unique<ServiceLocator>();
    std::unique_ptr<QQmlEngine> qml = std::make_unique<QQmlEngine>();
    std::unique_ptr<RootView> rootView;
    std::shared_ptr<StartupSequence> startup;
};

std::unique_ptr<Application>& application();

// The root view's window; none before it is shown or after shut-down.
QWindow* mainWindow() {
    const std::unique_ptr<Application>& running = application();
    return running && running->rootView ? running->rootView->window() : nullptr;
}

StartupEnvironment makeEnvironment(Application& application,
                                   std::shared_ptr<channel::BinaryMessenger> messenger) {
    auto cipher = platformSecretCipher();
    // The process's one clock and sleeper: start-up's, and every registration's.
    const TimeSources time{.clock = std::make_shared<SystemClock>(),
                           .sleeper = std::make_shared<TimerSleeper>()};
    return StartupEnvironment{
        .initialiseToolkit = {},
        .initialiseWindowManager = {},
        .secretCipher = cipher,
        .applicationSupportFolder = standardApplicationSupportFolder,
        .preferences = std::make_shared<SettingsPreferencesStore>(),
        .http = std::make_shared<HttpClient>(),
        .clock = time.clock,
        .sleeper = time.sleeper,
        .configureDependencies = [&application, cipher, messenger,
                                  time](std::shared_ptr<BackendClient> client) -> ServiceLocator& {
            ServiceLocator::Builder<channel::BinaryMessenger> channelMessenger;
            if (messenger) {
                channelMessenger = [messenger](ServiceLocator&) { return messenger; };
            }
            configureDependencies(
                *application.services,
                AppModules{
                    .supabase = std::move(client),
                    .platform = {.secretCipher = [cipher](ServiceLocator&) { return cipher; },
                                 .channelMessenger = channelMessenger,
                                 .hotkeyPlatform = {},
                                 .mainWindow = &mainWindow},
                    .applicationSupportFolder = standardApplicationSupportFolder,
                    .time = time,
                });
            return *application.services;
        },
        .showRootView =
            [&application] {
                installScreens(*application.qml, *application.services);
                QString error;
                application.rootView = RootView::create(*application.qml, error);
                if (!application.rootView) {
                    throw std::runtime_error(error.toStdString());
                }
            },
    };
}

std::unique_ptr<Application>& application() {
    static std::unique_ptr<Application> instance;
    return instance;
}

void shutDown(TandiqPluginRegistrarRef /*registrar*/) {
    application().reset();
}

// Runs start-up; a failure is logged and shown in a window with a way to
// quit, so it never leaves a process running without a window.
QCoro::Task<> start(std::shared_ptr<StartupSequence> startup, QPointer<QQmlEngine> engine) {
    std::exception_ptr failure;
    try {
        co_await startup->run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && engine) {
        showStartupFailure(*engine, failure);
    }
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
        tandiq::makeEnvironment(*application, std::move(messenger)));
    if (registrar) {
        registrar->setDestroyedCallback(registrar->host, &tandiq::shutDown);
    }
    // Qt.quit() and Qt.exit() of the screens end the program.
    QObject::connect(application->qml.get(), &QQmlEngine::exit, QCoreApplication::instance(),
                     &QCoreApplication::exit, Qt::QueuedConnection);
    QObject::connect(application->qml.get(), &QQmlEngine::quit, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    tandiq::detach(
        tandiq::start(application->startup, QPointer<QQmlEngine>(application->qml.get())));
}
