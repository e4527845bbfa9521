/*
 * Carries messages between C++ handlers and the C function table of a registrar. The reply handler
 * of a sent message moves to the heap and travels as the callback's user data until onReply takes
 * it back. An incoming message reaches onMessage with a pointer to its channel's slot, which holds
 * the handler to run. Both callbacks catch what the handlers throw, since an exception must not
 * cross into C.
 */
#include "engine/channel/c_api_binary_messenger.h"

#include <exception>
#include <iostream>
#include <utility>

#include "engine/channel/c_api_bytes.h"
#include "engine/channel/reply_once.h"

namespace tandiq::channel {

namespace {

// Rethrows the exception in flight to learn its type, so it may be called only from within a catch
// block.
void reportEscapedException(const std::string& where) {
    try {
        throw;
    } catch (const std::exception& error) {
        std::cerr << "tandiq channel: " << where << " threw: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "tandiq channel: " << where << " threw a non-standard exception" << std::endl;
    }
}

}  // namespace

CApiBinaryMessenger::CApiBinaryMessenger(TandiqPluginRegistrarRef registrar)
    : registrar_(registrar) {}

CApiBinaryMessenger::~CApiBinaryMessenger() {
    for (const auto& [channel, slot] : slots_) {
        registrar_->setMessageCallback(registrar_->host, channel.c_str(), nullptr, nullptr);
    }
}

void CApiBinaryMessenger::send(const std::string& channel, std::vector<std::uint8_t> message,
                               BinaryReply reply) {
    TandiqReplyCallback callback = nullptr;
    void* userData = nullptr;
    if (reply) {
        callback = &CApiBinaryMessenger::onReply;
        // onReply frees this copy, so it relies on the host calling back exactly once.
        userData = new BinaryReply(std::move(reply));
    }
    registrar_->send(registrar_->host, channel.c_str(), message.data(), message.size(), callback,
                     userData);
}

void CApiBinaryMessenger::setMessageHandler(const std::string& channel,
                                            BinaryMessageHandler handler) {
    if (!handler) {
        auto existing = slots_.find(channel);
        if (existing != slots_.end()) {
            // The host holds a raw pointer to the slot, so the callback goes before the slot is
            // freed.
            registrar_->setMessageCallback(registrar_->host, channel.c_str(), nullptr, nullptr);
            slots_.erase(existing);
        }
        return;
    }
    auto& slot = slots_[channel];
    if (!slot) {
        slot = std::make_unique<HandlerSlot>(HandlerSlot{registrar_, channel, nullptr});
    }
    // The slot keeps its address when its handler is replaced, and a fresh shared_ptr leaves a
    // handler that is still running untouched.
    slot->handler = std::make_shared<BinaryMessageHandler>(std::move(handler));
    registrar_->setMessageCallback(registrar_->host, channel.c_str(),
                                   &CApiBinaryMessenger::onMessage, slot.get());
}

void CApiBinaryMessenger::onMessage(const std::uint8_t* message, std::size_t messageSize,
                                    TandiqResponseHandle* response, void* userData) {
    auto* slot = static_cast<HandlerSlot*>(userData);
    // A reply may come after the slot is gone, so the closure takes the function pointer itself
    // and not the slot.
    auto sendResponse = slot->registrar->sendResponse;
    BinaryReply reply = makeReplyOnce([sendResponse, response](std::vector<std::uint8_t> bytes) {
        sendResponse(response, bytes.data(), bytes.size());
    });
    // The handler may replace or remove itself while it runs; this copy keeps it alive.
    std::shared_ptr<BinaryMessageHandler> handler = slot->handler;
    // Copied because the handler may erase the slot, and the catch block still needs the name.
    const std::string channel = slot->channel;
    try {
        (*handler)(copyCApiBytes(message, messageSize), std::move(reply));
    } catch (...) {
        reportEscapedException("the handler of channel \"" + channel + "\"");
    }
}

void CApiBinaryMessenger::onReply(const std::uint8_t* bytes, std::size_t replySize,
                                  void* userData) {
    std::unique_ptr<BinaryReply> reply(static_cast<BinaryReply*>(userData));
    try {
        (*reply)(copyCApiBytes(bytes, replySize));
    } catch (...) {
        reportEscapedException("a reply handler");
    }
}

}  // namespace tandiq::channel
