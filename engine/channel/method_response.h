#pragma once

#include <string>
#include <variant>

#include "engine/channel/encodable_value.h"

namespace tandiq::channel {

// The answer to a method call, as the handler gives it and as the caller receives it.
struct MethodSuccess {
    EncodableValue value;

    friend bool operator==(const MethodSuccess&, const MethodSuccess&) = default;
};

// An empty message travels as null on the wire and comes back empty.
struct MethodError {
    std::string code;
    std::string message;
    EncodableValue details;

    friend bool operator==(const MethodError&, const MethodError&) = default;
};

// The handler does not know the method, or nobody handles the channel: an empty reply.
struct MethodNotImplemented {
    friend bool operator==(const MethodNotImplemented&, const MethodNotImplemented&) = default;
};

using MethodResponse = std::variant<MethodSuccess, MethodError, MethodNotImplemented>;

// Error codes the channel layer itself answers with.
inline constexpr const char* kMalformedCallErrorCode = "malformed_call";
inline constexpr const char* kMalformedReplyErrorCode = "malformed_reply";
inline constexpr const char* kUnencodableResultErrorCode = "unencodable_result";

}  // namespace tandiq::channel
