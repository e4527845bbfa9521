#pragma once

#include <string>

#include "engine/channel/method_response.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace loopcatch::testing {

// The application's side of the "loopcatch" channel in a test: each call is
// encoded with the standard method codec, delivered, and its reply decoded.
class ChannelClient {
public:
    explicit ChannelClient(tandiq::channel::testing::InMemoryMessenger& messenger)
        : messenger_(messenger) {}

    // The decoded response; a malformed_reply error when no reply came at all.
    tandiq::channel::MethodResponse call(const std::string& method,
                                         tandiq::channel::EncodableValue arguments = {});
    // The same with {"source": source}.
    tandiq::channel::MethodResponse callWithSource(const std::string& method,
                                                   const std::string& source);

private:
    tandiq::channel::testing::InMemoryMessenger& messenger_;
};

// Readable descriptions of responses for test failure messages.
std::string describe(const tandiq::channel::MethodResponse& response);

}  // namespace loopcatch::testing
