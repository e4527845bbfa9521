/*
 * Queues each send as a closure that deliverPending runs later on the calling thread. A delivery
 * looks up the handler and passes it the message together with a reply, and calling that reply
 * queues a further delivery instead of running the sender's callback at once.
 */
#include "tests/engine/channel/in_memory_messenger.h"

#include <utility>

#include "engine/channel/reply_once.h"

namespace tandiq::channel::testing {

void InMemoryMessenger::send(const std::string& channel, std::vector<std::uint8_t> message,
                             BinaryReply reply) {
    pending_.push_back(
        [this, channel, message = std::move(message), reply = std::move(reply)]() mutable {
            BinaryReply queuedReply;
            if (reply) {
                queuedReply = [this, reply](std::vector<std::uint8_t> bytes) {
                    pending_.push_back(
                        [reply, bytes = std::move(bytes)]() mutable { reply(std::move(bytes)); });
                };
            }
            BinaryReply once = makeReplyOnce(std::move(queuedReply));
            // The lookup happens at delivery, so a handler set or cleared while the message waits
            // still decides who answers.
            auto handler = handlers_.find(channel);
            if (handler == handlers_.end()) {
                once({});
                return;
            }
            // This second shared_ptr keeps the handler alive while it runs, even if it replaces or
            // clears itself through setMessageHandler.
            std::shared_ptr<BinaryMessageHandler> running = handler->second;
            (*running)(std::move(message), std::move(once));
        });
}

void InMemoryMessenger::setMessageHandler(const std::string& channel,
                                          BinaryMessageHandler handler) {
    if (handler) {
        handlers_[channel] = std::make_shared<BinaryMessageHandler>(std::move(handler));
    } else {
        handlers_.erase(channel);
    }
}

std::size_t InMemoryMessenger::deliverPending() {
    std::size_t count = 0;
    while (!pending_.empty()) {
        // Taken off the queue before it runs, because a delivery may push new entries onto
        // pending_; this loop runs and counts those too.
        auto delivery = std::move(pending_.front());
        pending_.pop_front();
        delivery();
        ++count;
    }
    return count;
}

}  // namespace tandiq::channel::testing
