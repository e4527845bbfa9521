#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tandiq::channel {

// Receives the reply to a message. An empty reply means that nobody handles the channel or that
// the handler did not implement what was asked.
using BinaryReply = std::function<void(std::vector<std::uint8_t> reply)>;

// Handles one message of a channel and answers it through `reply`, now or later.
using BinaryMessageHandler =
    std::function<void(std::vector<std::uint8_t> message, BinaryReply reply)>;

// Carries byte messages over named channels between the application and the plug-ins.
// Every message sent gets exactly one reply; a message for a channel without a handler is
// answered with an empty reply.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    // Sends `message` on `channel`. `reply` may be empty when the answer does not matter.
    virtual void send(const std::string& channel, std::vector<std::uint8_t> message,
                      BinaryReply reply) = 0;
    // Installs the handler of `channel`, replacing any earlier one; an empty handler removes it.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace tandiq::channel
