#include "engine/channel/plugin_registrar_manager.h"

#include "engine/channel/c_api_binary_messenger.h"

namespace tandiq::channel {

class PluginRegistrarManager::ManagedRegistrar {
public:
    explicit ManagedRegistrar(TandiqPluginRegistrarRef handle)
        : messenger_(handle), registrar_(messenger_) {}

    PluginRegistrar& registrar() { return registrar_; }

private:
    // Declared first so that it outlives the plug-ins, which may still use it while they go.
    CApiBinaryMessenger messenger_;
    PluginRegistrar registrar_;
};

PluginRegistrarManager& PluginRegistrarManager::instance() {
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrar* PluginRegistrarManager::registrarFor(TandiqPluginRegistrarRef handle) {
    if (handle == nullptr || handle->abiVersion != TANDIQ_REGISTRAR_ABI_VERSION) {
        return nullptr;
    }
    auto existing = registrars_.find(handle);
    if (existing != registrars_.end()) {
        return &existing->second->registrar();
    }
    auto managed = std::make_unique<ManagedRegistrar>(handle);
    PluginRegistrar* registrar = &managed->registrar();
    registrars_.emplace(handle, std::move(managed));
    handle->setDestroyedCallback(handle->host, &PluginRegistrarManager::onRegistrarDestroyed);
    return registrar;
}

void PluginRegistrarManager::onRegistrarDestroyed(TandiqPluginRegistrarRef handle) {
    auto& registrars = instance().registrars_;
    auto node = registrars.extract(handle);
    // `node` destroys the plug-ins, then the messenger, when it goes out of scope here.
}

}  // namespace tandiq::channel
