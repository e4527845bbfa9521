/*
 * Keeps plug-ins in the order added and pops them from the back, since a vector promises no
 * destruction order.
 */
#include "engine/channel/plugin_registrar.h"

#include <utility>

namespace tandiq::channel {

PluginRegistrar::~PluginRegistrar() {
    while (!plugins_.empty()) {
        plugins_.pop_back();
    }
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    if (plugin) {
        plugins_.push_back(std::move(plugin));
    }
}

}  // namespace tandiq::channel
