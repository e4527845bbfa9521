/*
 * Turns method calls into bytes and back over a messenger, with the channel's name as the address.
 * An outgoing call is encoded and sent, and its reply is decoded for the response handler. An
 * incoming message is decoded and handed to the handler with a MethodResult, whose answer is
 * encoded into the reply. A CodecError from a reply, an incoming call or a result becomes an error
 * response.
 */
#include "engine/channel/method_channel.h"

#include <optional>
#include <utility>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_method_codec.h"

namespace tandiq::channel {

namespace {

std::vector<std::uint8_t> encodeReply(const MethodResponse& response) {
    const auto& codec = StandardMethodCodec::instance();
    try {
        return codec.encodeResponse(response);
    } catch (const CodecError& error) {
        // Details stay null, so the value that failed is not encoded a second time.
        return codec.encodeErrorEnvelope(MethodError{
            kUnencodableResultErrorCode,
            std::string("The result could not be encoded: ") + error.what(), EncodableValue()});
    }
}

}  // namespace

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

void MethodChannel::invokeMethod(const std::string& method, EncodableValue arguments,
                                 ResponseHandler onResponse) const {
    auto message =
        StandardMethodCodec::instance().encodeMethodCall(MethodCall(method, std::move(arguments)));
    BinaryReply reply;
    if (onResponse) {
        reply = [onResponse = std::move(onResponse)](std::vector<std::uint8_t> bytes) {
            // A placeholder: either the decoded reply or the catch block overwrites it.
            MethodResponse response = MethodNotImplemented{};
            try {
                response = StandardMethodCodec::instance().decodeResponse(bytes);
            } catch (const CodecError& error) {
                response =
                    MethodError{kMalformedReplyErrorCode,
                                std::string("The reply could not be decoded: ") + error.what(),
                                EncodableValue()};
            }
            // Called outside the try block, so a CodecError thrown by the handler itself is not
            // taken for a bad reply.
            onResponse(std::move(response));
        };
    }
    messenger_.send(name_, std::move(message), std::move(reply));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    // Wrapped in the lambda below, an empty handler would look like a real one to the messenger,
    // so it is turned into a removal here.
    if (!handler) {
        clearMethodCallHandler();
        return;
    }
    messenger_.setMessageHandler(name_, [handler = std::move(handler)](
                                            std::vector<std::uint8_t> message, BinaryReply reply) {
        const auto& codec = StandardMethodCodec::instance();
        std::optional<MethodCall> call;
        try {
            call.emplace(codec.decodeMethodCall(message));
        } catch (const CodecError& error) {
            if (!reply) {
                return;
            }
            reply(codec.encodeErrorEnvelope(
                MethodError{kMalformedCallErrorCode,
                            std::string("The method call could not be decoded: ") + error.what(),
                            EncodableValue()}));
            return;
        }
        auto result =
            std::make_unique<MethodResult>([reply = std::move(reply)](MethodResponse response) {
                if (reply) {
                    reply(encodeReply(response));
                }
            });
        // The call lives only until the handler returns, while the handler owns the result and may
        // keep it to answer later.
        handler(*call, std::move(result));
    });
}

void MethodChannel::clearMethodCallHandler() const {
    messenger_.setMessageHandler(name_, nullptr);
}

}  // namespace tandiq::channel
