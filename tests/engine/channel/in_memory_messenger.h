#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/channel/binary_messenger.h"

namespace tandiq::channel::testing {

// A messenger for tests in one thread: sends and replies are queued and run by
// deliverPending(), so a test decides when the other side runs and sees that nothing is
// answered inside send(). Messages for channels without a handler get the empty reply.
class InMemoryMessenger final : public BinaryMessenger {
public:
    void send(const std::string& channel, std::vector<std::uint8_t> message,
              BinaryReply reply) override;
    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

    // Runs queued deliveries, including the ones they queue, until none is left. Returns how
    // many ran.
    std::size_t deliverPending();
    std::size_t pendingCount() const { return pending_.size(); }
    bool hasHandler(const std::string& channel) const { return handlers_.contains(channel); }

private:
    std::deque<std::function<void()>> pending_;
    std::map<std::string, std::shared_ptr<BinaryMessageHandler>> handlers_;
};

}  // namespace tandiq::channel::testing
