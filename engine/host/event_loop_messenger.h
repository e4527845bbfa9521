#pragma once

#include <QObject>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/channel/binary_messenger.h"

namespace tandiq::host {

// The engine's messenger. Every message is delivered on the thread that made the messenger
// (the main thread, the platform thread), later, from the event loop, never inside send();
// handlers run one at a time, each to completion before the next starts, even when one spins
// a nested event loop. Replies reach the sender the same way. Every message gets exactly one
// reply: a channel without a handler, a handler that drops its reply or one that throws are
// answered with the empty reply.
//
// send() and the replies handed to handlers may be used from any thread while the messenger
// lives; setMessageHandler() only on the messenger's thread. Messages and replies still queued
// when the messenger is destroyed are dropped.
class EventLoopMessenger final : public channel::BinaryMessenger {
public:
    EventLoopMessenger();
    ~EventLoopMessenger() override;
    EventLoopMessenger(const EventLoopMessenger&) = delete;
    EventLoopMessenger& operator=(const EventLoopMessenger&) = delete;

    void send(const std::string& channel, std::vector<std::uint8_t> message,
              channel::BinaryReply reply) override;
    void setMessageHandler(const std::string& channel,
                           channel::BinaryMessageHandler handler) override;

private:
    struct Envelope {
        std::string channel;
        std::vector<std::uint8_t> message;
        channel::BinaryReply reply;
    };
    class Poster;

    void enqueue(Envelope envelope);
    void deliverNext();
    void deliver(Envelope envelope);

    QObject context_;
    std::shared_ptr<Poster> poster_;
    std::deque<Envelope> pending_;
    bool delivering_ = false;
    std::unordered_map<std::string, std::shared_ptr<channel::BinaryMessageHandler>> handlers_;
};

}  // namespace tandiq::host
