/*
 * Turns an asynchronous channel call into a synchronous one: call() sends the request, has the
 * messenger deliver what is pending, and returns what the reply callback stored. callWithSource()
 * goes through call(). The free functions build arguments and take replies apart for assertions
 * and failure messages.
 */
#include "channel_client.h"

#include <optional>

#include "engine/channel/method_channel.h"

namespace loopcatch::testing {

using tandiq::channel::EncodableMap;
using tandiq::channel::EncodableValue;
using tandiq::channel::MethodChannel;
using tandiq::channel::MethodError;
using tandiq::channel::MethodResponse;
using tandiq::channel::MethodSuccess;

MethodResponse ChannelClient::call(const std::string& method, EncodableValue arguments) {
    std::optional<MethodResponse> received;
    const MethodChannel channel(messenger_, "loopcatch");
    channel.invokeMethod(method, std::move(arguments),
                         [&received](MethodResponse response) { received = std::move(response); });
    // The callback holds a reference to the local above, so a reply counts only if it has arrived
    // by the time this returns.
    messenger_.deliverPending();
    if (!received) {
        return MethodError{"no_reply", "the call was never answered", {}};
    }
    return std::move(*received);
}

MethodResponse ChannelClient::callWithSource(const std::string& method, const std::string& source) {
    return call(method, mapOf({{"source", source}}));
}

MethodResponse bytesReply(std::vector<std::uint8_t> bytes) {
    return MethodSuccess{EncodableValue(std::move(bytes))};
}

// The pointer leads into response, so it is valid only while that response lives unchanged. A
// success that holds another type gives null too.
const std::vector<std::uint8_t>* bytesIn(const MethodResponse& response) {
    const auto* success = std::get_if<MethodSuccess>(&response);
    return success ? std::get_if<std::vector<std::uint8_t>>(&success->value) : nullptr;
}

EncodableValue mapOf(std::initializer_list<EncodableMap::Entry> entries) {
    return EncodableValue(EncodableMap(entries));
}

std::string describe(const MethodResponse& response) {
    if (const auto* success = std::get_if<MethodSuccess>(&response)) {
        return "success (value index " + std::to_string(success->value.index()) + ")";
    }
    if (const auto* error = std::get_if<MethodError>(&response)) {
        return "error " + error->code + ": " + error->message;
    }
    return "not implemented";
}

}  // namespace loopcatch::testing
