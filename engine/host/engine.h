#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/channel/plugin_registrar.h"
#include "engine/channel/plugin_registrar_c_api.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "engine/host/app_library.h"
#include "engine/host/event_loop_messenger.h"

namespace tandiq::host {

// The engine of the program: one messenger for every channel, the registrars of the native
// plug-ins, and the application library. The runner registers the plug-ins, then starts the
// application; both happen on the main thread, whose event loop the engine then lives on.
//
// Destruction undoes it in reverse: the application's registrar goes first, then the
// plug-ins' registrars newest first (destroying their plug-ins), then the messenger.
class Engine {
public:
    // `arguments`: the command-line arguments after the program path; the application
    // receives them as UTF-8.
    explicit Engine(QStringList arguments);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EventLoopMessenger& messenger() { return *messenger_; }
    // For plug-ins built into the program.
    channel::PluginRegistrar& pluginRegistrar() { return *pluginRegistrar_; }
    // The registrar handle for a plug-in library's registration function; the same handle for
    // the same name.
    TandiqPluginRegistrarRef registrarFor(const std::string& pluginName);

    // Loads the application library and posts its entry function to the event loop, so the
    // application starts once the loop runs, after the plug-ins registered so far. Returns
    // false, with errorString(), when the library or its entry cannot be found; the entry is
    // started at most once.
    bool startApplication(const QString& libraryPath = AppLibrary::defaultPath());
    const QString& errorString() const { return error_; }

private:
    std::vector<QByteArray> arguments_;
    std::vector<char*> argv_;
    std::unique_ptr<EventLoopMessenger> messenger_;
    std::unique_ptr<channel::PluginRegistrar> pluginRegistrar_;
    std::vector<std::pair<std::string, std::unique_ptr<channel::PluginRegistrarHandle>>>
        pluginHandles_;
    std::unique_ptr<channel::PluginRegistrarHandle> appHandle_;
    AppLibrary appLibrary_;
    QString error_;
    // Context of the posted entry call: destroying the engine first drops the call.
    QObject postContext_;
};

}  // namespace tandiq::host
