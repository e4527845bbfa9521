/*
 * Hands the plug-in the fake devices, voices and clock as its services and registers it on the
 * in-memory messenger, so that calls made through client can reach it.
 */
#include "fake_platform_plugin.h"

#include "loopcatch/native/common/loopcatch_plugin.h"

namespace loopcatch::testing {

FakePlatformPlugin::FakePlatformPlugin() {
    PlatformServices services;
    services.capture = devices->environment(clock);
    services.create_voice = voices->factory(voices);
    registrar = std::make_unique<tandiq::channel::PluginRegistrar>(messenger);
    LoopcatchPlugin::RegisterWithRegistrar(registrar.get(), std::move(services));
}

FakePlatformPlugin::~FakePlatformPlugin() {
    clock->release();
    registrar.reset();
}

}  // namespace loopcatch::testing
