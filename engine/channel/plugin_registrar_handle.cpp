/*
 * Backs the C function table with a BinaryMessenger. The table's host field points at the handle
 * object, and the static functions that receive it cast it back to reach that object's state. Each
 * message delivered to a library callback gets a heap-allocated response handle, which holds the
 * reply until sendResponse uses it. The names of channels with a callback are recorded so that the
 * destructor can clear what the library left installed.
 */
#include "engine/channel/plugin_registrar_handle.h"

#include <utility>

#include "engine/channel/c_api_bytes.h"

// The response handle only exists on this side of the boundary: it carries the reply of one
// message until the library answers.
struct TandiqResponseHandle {
    tandiq::channel::BinaryReply reply;
};

namespace tandiq::channel {

PluginRegistrarHandle::PluginRegistrarHandle(BinaryMessenger& messenger)
    : messenger_(messenger), table_{TANDIQ_REGISTRAR_ABI_VERSION,
                                    this,
                                    &PluginRegistrarHandle::send,
                                    &PluginRegistrarHandle::setMessageCallback,
                                    &PluginRegistrarHandle::sendResponse,
                                    &PluginRegistrarHandle::setDestroyedCallback} {}

PluginRegistrarHandle::~PluginRegistrarHandle() {
    // Runs before the handlers are removed, as the library may still use the table and take down
    // its own callbacks. Each such removal also erases the name from channels_, so the loop below
    // meets only what is left.
    if (destroyedCallback_ != nullptr) {
        destroyedCallback_(&table_);
    }
    for (const std::string& channel : channels_) {
        messenger_.setMessageHandler(channel, nullptr);
    }
}

void PluginRegistrarHandle::send(void* host, const char* channel, const std::uint8_t* message,
                                 std::size_t messageSize, TandiqReplyCallback reply,
                                 void* replyUserData) {
    auto* self = static_cast<PluginRegistrarHandle*>(host);
    BinaryReply binaryReply;
    if (reply != nullptr) {
        binaryReply = [reply, replyUserData](std::vector<std::uint8_t> bytes) {
            reply(bytes.data(), bytes.size(), replyUserData);
        };
    }
    self->messenger_.send(channel, copyCApiBytes(message, messageSize), std::move(binaryReply));
}

void PluginRegistrarHandle::setMessageCallback(void* host, const char* channel,
                                               TandiqMessageCallback callback, void* userData) {
    auto* self = static_cast<PluginRegistrarHandle*>(host);
    if (callback == nullptr) {
        self->channels_.erase(channel);
        self->messenger_.setMessageHandler(channel, nullptr);
        return;
    }
    self->channels_.insert(channel);
    self->messenger_.setMessageHandler(
        channel, [callback, userData](std::vector<std::uint8_t> message, BinaryReply reply) {
            // From here the library holds the handle, and sendResponse is what frees it.
            auto* response = new TandiqResponseHandle{std::move(reply)};
            callback(message.data(), message.size(), response, userData);
        });
}

void PluginRegistrarHandle::sendResponse(TandiqResponseHandle* response, const std::uint8_t* reply,
                                         std::size_t replySize) {
    if (response == nullptr) {
        return;
    }
    // The reply is moved out and the handle freed first, so the handle does not leak if the reply
    // throws.
    BinaryReply binaryReply = std::move(response->reply);
    delete response;
    if (binaryReply) {
        binaryReply(copyCApiBytes(reply, replySize));
    }
}

void PluginRegistrarHandle::setDestroyedCallback(void* host,
                                                 TandiqRegistrarDestroyedCallback callback) {
    // One callback is kept: a later one replaces it, and null turns it off.
    static_cast<PluginRegistrarHandle*>(host)->destroyedCallback_ = callback;
}

}  // namespace tandiq::channel
