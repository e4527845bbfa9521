// A stand-in for the application library: on start it reports its arguments on channel
// "test.app", asks the plug-in channel "test.plugin" for "ping" and reports the answer; it
// counts its live objects so that a test can see the engine release it.
#include "engine/channel/app_entry_c_api.h"
#include "engine/channel/method_channel.h"
#include "engine/channel/plugin_registrar_manager.h"

namespace {

using namespace tandiq::channel;

int liveApps = 0;

class FakeApp : public Plugin {
public:
    FakeApp() { ++liveApps; }
    ~FakeApp() override { --liveApps; }
};

}  // namespace

extern "C" TANDIQ_EXPORT int FakeAppLiveCount() {
    return liveApps;
}

extern "C" TANDIQ_EXPORT void TandiqAppMain(int argc, char** argv,
                                            TandiqPluginRegistrarRef handle) {
    PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle);
    if (registrar == nullptr) {
        return;
    }
    registrar->addPlugin(std::make_unique<FakeApp>());
    EncodableList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(std::string(argv[i]));
    }
    const bool argvEndsWithNull = argv[argc] == nullptr;
    BinaryMessenger* messenger = &registrar->messenger();
    MethodChannel(*messenger, "test.app")
        .invokeMethod("started", EncodableMap{{"arguments", arguments},
                                              {"argvEndsWithNull", argvEndsWithNull}});
    MethodChannel(*messenger, "test.plugin")
        .invokeMethod("ping", {}, [messenger](MethodResponse response) {
            auto* success = std::get_if<MethodSuccess>(&response);
            MethodChannel(*messenger, "test.app")
                .invokeMethod("pluginAnswered",
                              success != nullptr ? success->value : EncodableValue("no success"));
        });
}
