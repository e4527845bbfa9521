#pragma once

#include <memory>
#include <string>

#include "channel_client.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace loopcatch::testing {

// The real plug-in library loaded as the runner loads it (dlopen, LoadLibrary
// on Windows) and registered on a messenger through `handle`: the plug-in
// lives as long as the handle. Without a handle, `failure` says why.
struct RegisteredPlugin {
    void* library = nullptr;
    std::unique_ptr<tandiq::channel::PluginRegistrarHandle> handle;
    std::string failure;
};
RegisteredPlugin registerPluginLibrary(tandiq::channel::BinaryMessenger& messenger,
                                       const std::string& libraryPath);

// The real plug-in library, loaded as the runner loads it: dlopen (LoadLibrary
// on Windows), look up the one export, call it with a registrar handle over a
// messenger.
class LoadedPlugin {
public:
    // Empty when the library loaded and registered its channel, else what went
    // wrong.
    std::string load(const std::string& libraryPath);
    // Destroys the registrar handle, and with it the plug-in.
    void unload();

    // The loaded library's handle (an HMODULE on Windows); null before load.
    void* library() const { return library_; }
    ChannelClient& client() { return client_; }
    tandiq::channel::testing::InMemoryMessenger& messenger() { return messenger_; }

private:
    void* library_ = nullptr;
    tandiq::channel::testing::InMemoryMessenger messenger_;
    std::unique_ptr<tandiq::channel::PluginRegistrarHandle> handle_;
    ChannelClient client_{messenger_};
};

}  // namespace loopcatch::testing
