#include "loopcatch/native/common/loopcatch_plugin_c_api.h"

#include "engine/channel/plugin_registrar_manager.h"
#include "loopcatch/native/common/loopcatch_plugin.h"

void LoopcatchPluginCApiRegisterWithRegistrar(TandiqPluginRegistrarRef registrar) {
    tandiq::channel::PluginRegistrar* plugins =
        tandiq::channel::PluginRegistrarManager::instance().registrarFor(registrar);
    // A null handle, or one from an engine of another boundary version, gets nothing.
    if (plugins == nullptr) {
        return;
    }
    loopcatch::LoopcatchPlugin::RegisterWithRegistrar(plugins);
}
