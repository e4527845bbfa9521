#include "loaded_plugin.h"

#include <dlfcn.h>

#include "loopcatch/native/common/loopcatch_plugin_c_api.h"

namespace loopcatch::testing {

std::string LoadedPlugin::load(const std::string& libraryPath) {
    // Never closed: the speech engine keeps a thread for the life of the
    // process, as it does in the application.
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::string("dlopen: ") + dlerror();
    }
    auto* registerPlugin = reinterpret_cast<LoopcatchPluginRegisterFunction>(
        dlsym(library, LOOPCATCH_PLUGIN_REGISTER_NAME));
    if (registerPlugin == nullptr) {
        return "no export " LOOPCATCH_PLUGIN_REGISTER_NAME;
    }
    handle_ = std::make_unique<tandiq::channel::PluginRegistrarHandle>(messenger_);
    registerPlugin(handle_->ref());
    return {};
}

void LoadedPlugin::unload() {
    handle_.reset();
}

}  // namespace loopcatch::testing
