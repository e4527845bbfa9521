#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/channel/method_response.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace loopcatch::testing {

// The application's side of the "loopcatch" channel in a test: each call is
// encoded with the standard method codec, delivered, and its reply decoded.
class ChannelClient {
public:
    explicit ChannelClient(tandiq::channel::testing::InMemoryMessenger& messenger)
        : messenger_(messenger) {}

    // The decoded response; a "no_reply" error when no reply came at all.
    tandiq::channel::MethodResponse call(const std::string& method,
                                         tandiq::channel::EncodableValue arguments = {});
    // The same with {"source": source}.
    tandiq::channel::MethodResponse callWithSource(const std::string& method,
                                                   const std::string& source);

private:
    tandiq::channel::testing::InMemoryMessenger& messenger_;
};

// The reply of a "start", "stop", "speak" or "stopSpeaking" that succeeded.
inline const tandiq::channel::MethodResponse kNullSuccess = tandiq::channel::MethodSuccess{};

// The reply of a "read" that returned `bytes`.
tandiq::channel::MethodResponse bytesReply(std::vector<std::uint8_t> bytes);

// The bytes a "read" reply carries; null for any other reply.
const std::vector<std::uint8_t>* bytesIn(const tandiq::channel::MethodResponse& response);

// Call arguments: a map of the given entries.
tandiq::channel::EncodableValue mapOf(
    std::initializer_list<tandiq::channel::EncodableMap::Entry> entries);

// Readable descriptions of responses for test failure messages.
std::string describe(const tandiq::channel::MethodResponse& response);

}  // namespace loopcatch::testing
