#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/channel/binary_messenger.h"
#include "engine/channel/plugin_registrar_c_api.h"

namespace tandiq::channel {

// The messenger of a library loaded by the engine: speaks through the C function table of a
// registrar handle. Handlers that throw, or drop their reply, are answered with the empty
// reply; nothing is thrown across the C boundary.
class CApiBinaryMessenger final : public BinaryMessenger {
public:
    explicit CApiBinaryMessenger(TandiqPluginRegistrarRef registrar);
    // Removes every message callback this messenger installed.
    ~CApiBinaryMessenger() override;
    CApiBinaryMessenger(const CApiBinaryMessenger&) = delete;
    CApiBinaryMessenger& operator=(const CApiBinaryMessenger&) = delete;

    void send(const std::string& channel, std::vector<std::uint8_t> message,
              BinaryReply reply) override;
    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

private:
    struct HandlerSlot {
        TandiqPluginRegistrarRef registrar;
        std::string channel;
        std::shared_ptr<BinaryMessageHandler> handler;
    };

    static void onMessage(const std::uint8_t* message, std::size_t messageSize,
                          TandiqResponseHandle* response, void* userData);
    static void onReply(const std::uint8_t* reply, std::size_t replySize, void* userData);

    TandiqPluginRegistrarRef registrar_;
    std::map<std::string, std::unique_ptr<HandlerSlot>> slots_;
};

}  // namespace tandiq::channel
