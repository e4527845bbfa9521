#pragma once

#include <memory>
#include <vector>

#include "engine/channel/binary_messenger.h"
#include "engine/channel/plugin.h"

namespace tandiq::channel {

// What a plug-in registers with: the messenger of its channels, and ownership of the plug-in
// for as long as the engine runs. Plug-ins are destroyed newest first, before the messenger.
class PluginRegistrar {
public:
    explicit PluginRegistrar(BinaryMessenger& messenger) : messenger_(messenger) {}
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    BinaryMessenger& messenger() { return messenger_; }
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    BinaryMessenger& messenger_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace tandiq::channel
