#pragma once

#include <map>
#include <memory>

#include "engine/channel/plugin_registrar.h"
#include "engine/channel/plugin_registrar_c_api.h"

namespace tandiq::channel {

// Maps the registrar handles a library receives from the engine to PluginRegistrar objects
// over them. A registrar is made on first request and lives until the engine destroys the
// handle; then its plug-ins are destroyed, newest first. Used on the platform thread only.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager& instance();

    // The registrar of `handle`; nullptr for a null handle or one of another ABI version.
    PluginRegistrar* registrarFor(TandiqPluginRegistrarRef handle);

private:
    class ManagedRegistrar;

    PluginRegistrarManager() = default;
    static void onRegistrarDestroyed(TandiqPluginRegistrarRef handle);

    std::map<TandiqPluginRegistrarRef, std::unique_ptr<ManagedRegistrar>> registrars_;
};

}  // namespace tandiq::channel
