#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/channel/method_call.h"
#include "engine/channel/method_response.h"

namespace tandiq::channel {

// Method calls and their replies in the standard encoding:
// - a call is the method name (a string) followed by the arguments;
// - a success envelope is the byte 0 followed by the value;
// - an error envelope is the byte 1 followed by the code (a string), the message (a string, or
//   null when empty) and the details;
// - not implemented is the empty reply.
// Every decode throws CodecError for a truncated or malformed message or trailing bytes;
// every encode throws CodecError for a value that cannot be encoded.
class StandardMethodCodec {
public:
    static const StandardMethodCodec& instance();

    std::vector<std::uint8_t> encodeMethodCall(const MethodCall& call) const;
    MethodCall decodeMethodCall(std::span<const std::uint8_t> message) const;

    std::vector<std::uint8_t> encodeSuccessEnvelope(const EncodableValue& value) const;
    std::vector<std::uint8_t> encodeErrorEnvelope(const MethodError& error) const;
    // Throws CodecError for an empty message, which is no envelope.
    MethodResponse decodeEnvelope(std::span<const std::uint8_t> envelope) const;

    // The reply bytes of a response: an envelope, or nothing for not implemented.
    std::vector<std::uint8_t> encodeResponse(const MethodResponse& response) const;
    // The response of reply bytes: an empty reply is not implemented.
    MethodResponse decodeResponse(std::span<const std::uint8_t> reply) const;
};

}  // namespace tandiq::channel
