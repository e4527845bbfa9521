// An application library for the runner's tests: instead of the application it
// asks the plug-in whether it is speaking, over the "loopcatch" channel, from
// inside the running program, prints what came back and closes the program.
#include <QCoreApplication>

#include <cstdio>
#include <variant>

#include "engine/channel/app_entry_c_api.h"
#include "engine/channel/method_channel.h"
#include "engine/channel/plugin_registrar_manager.h"

extern "C" TANDIQ_EXPORT void TandiqAppMain(int /*argc*/, char** /*argv*/,
                                            TandiqPluginRegistrarRef handle) {
    using namespace tandiq::channel;
    PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle);
    if (registrar == nullptr) {
        std::printf("no registrar\n");
        QCoreApplication::exit(3);
        return;
    }
    MethodChannel(registrar->messenger(), "loopcatch")
        .invokeMethod("isSpeaking", {}, [](MethodResponse response) {
            if (const auto* success = std::get_if<MethodSuccess>(&response)) {
                const bool* speaking =
                    std::get_if<bool>(static_cast<const EncodableVariant*>(&success->value));
                std::printf("isSpeaking=%s\n", speaking ? (*speaking ? "true" : "false") : "?");
            } else {
                std::printf("isSpeaking failed\n");
            }
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
}
