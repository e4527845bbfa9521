/*
 * Loads the plug-in library through the platform's loader and registers it on a messenger.
 * registerPluginLibrary() opens the library, looks up the export and calls it with a new registrar
 * handle; a step that fails leaves the handle empty and a text in failure. LoadedPlugin::load()
 * keeps the results, then checks that the channel has a handler. unload() drops the handle while
 * the library stays loaded.
 */
#include "loaded_plugin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "loopcatch/native/common/loopcatch_plugin.h"
#include "loopcatch/native/common/loopcatch_plugin_c_api.h"

namespace loopcatch::testing {

namespace {

// Never unloaded: the speech engine keeps a thread for the life of the
// process, as it does in the application.
#ifdef _WIN32
void* openLibrary(const std::string& path, std::string& failure) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        failure = "LoadLibrary " + path + ": error " + std::to_string(GetLastError());
    }
    return module;
}

void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
void* openLibrary(const std::string& path, std::string& failure) {
    // RTLD_NOW resolves undefined symbols here, so a missing function fails the load and not a
    // later call. RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded
    // afterwards.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        failure = std::string("dlopen: ") + dlerror();
    }
    return library;
}

void* findSymbol(void* library, const char* name) {
    return dlsym(library, name);
}
#endif

}  // namespace

RegisteredPlugin registerPluginLibrary(tandiq::channel::BinaryMessenger& messenger,
                                       const std::string& libraryPath) {
    RegisteredPlugin plugin;
    plugin.library = openLibrary(libraryPath, plugin.failure);
    if (plugin.library == nullptr) {
        return plugin;
    }
    auto registerPlugin = reinterpret_cast<LoopcatchPluginRegisterFunction>(
        findSymbol(plugin.library, LOOPCATCH_PLUGIN_REGISTER_NAME));
    if (registerPlugin == nullptr) {
        plugin.failure = "no export " LOOPCATCH_PLUGIN_REGISTER_NAME;
        return plugin;
    }
    // Made only once the export is found, because load() takes an empty handle as the sign of
    // failure.
    plugin.handle = std::make_unique<tandiq::channel::PluginRegistrarHandle>(messenger);
    registerPlugin(plugin.handle->ref());
    return plugin;
}

std::string LoadedPlugin::load(const std::string& libraryPath) {
    RegisteredPlugin plugin = registerPluginLibrary(messenger_, libraryPath);
    library_ = plugin.library;
    handle_ = std::move(plugin.handle);
    if (!handle_) {
        return plugin.failure;
    }
    // On this failure the handle is kept, so unload() is still needed to drop it.
    if (!messenger_.hasHandler(LoopcatchPlugin::kChannelName)) {
        return "the plug-in registered no handler of its channel";
    }
    return {};
}

void LoadedPlugin::unload() {
    handle_.reset();
}

}  // namespace loopcatch::testing
