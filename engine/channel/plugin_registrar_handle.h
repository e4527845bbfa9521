#pragma once

#include <set>
#include <string>

#include "engine/channel/binary_messenger.h"
#include "engine/channel/plugin_registrar_c_api.h"

namespace tandiq::channel {

// The engine's side of a registrar handle: exposes `messenger` to a loaded library through the
// C function table. Destroying it tells the library (its destroyed callback), then removes
// every message handler installed through it. Lives on the platform thread.
class PluginRegistrarHandle {
public:
    explicit PluginRegistrarHandle(BinaryMessenger& messenger);
    ~PluginRegistrarHandle();
    PluginRegistrarHandle(const PluginRegistrarHandle&) = delete;
    PluginRegistrarHandle& operator=(const PluginRegistrarHandle&) = delete;

    TandiqPluginRegistrarRef ref() { return &table_; }

private:
    static void send(void* host, const char* channel, const std::uint8_t* message,
                     std::size_t messageSize, TandiqReplyCallback reply, void* replyUserData);
    static void setMessageCallback(void* host, const char* channel, TandiqMessageCallback callback,
                                   void* userData);
    static void sendResponse(TandiqResponseHandle* response, const std::uint8_t* reply,
                             std::size_t replySize);
    static void setDestroyedCallback(void* host, TandiqRegistrarDestroyedCallback callback);

    BinaryMessenger& messenger_;
    TandiqPluginRegistrar table_;
    TandiqRegistrarDestroyedCallback destroyedCallback_ = nullptr;
    std::set<std::string> channels_;
};

}  // namespace tandiq::channel
