/*
 * Turns method calls and their replies into bytes and back by placing values of the standard
 * encoding one after another, led in a reply by one envelope byte. Decoding reads the parts in the
 * order encoding wrote them and then insists that nothing is left. encodeResponse and
 * decodeResponse sit on top of the envelopes and add the outcome that has no bytes, which cannot
 * be mistaken for an envelope because that has at least its first byte.
 */
#include "engine/channel/standard_method_codec.h"

#include <string>

#include "engine/channel/byte_reader.h"
#include "engine/channel/byte_writer.h"
#include "engine/channel/codec_error.h"
#include "engine/channel/standard_codec_serializer.h"

namespace tandiq::channel {

namespace {

constexpr std::uint8_t kSuccessEnvelope = 0;
constexpr std::uint8_t kErrorEnvelope = 1;

void requireEnd(const ByteReader& reader, const char* what) {
    if (!reader.atEnd()) {
        throw CodecError("Malformed " + std::string(what) + ": " +
                         std::to_string(reader.remaining()) + " bytes left after its end");
    }
}

}  // namespace

const StandardMethodCodec& StandardMethodCodec::instance() {
    static const StandardMethodCodec codec;
    return codec;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall& call) const {
    std::vector<std::uint8_t> message;
    ByteWriter writer(message);
    writeStandardValue(writer, EncodableValue(call.methodName()));
    // Null arguments still take their type byte, so decodeMethodCall can read a second value in
    // every call.
    writeStandardValue(writer, call.arguments());
    return message;
}

MethodCall StandardMethodCodec::decodeMethodCall(std::span<const std::uint8_t> message) const {
    if (message.empty()) {
        throw CodecError("Malformed method call: the message is empty");
    }
    ByteReader reader(message);
    EncodableValue name = readStandardValue(reader);
    // Points into name, which therefore has to stay alive and unchanged until the text is moved
    // out at the end.
    auto* methodName = std::get_if<std::string>(&name);
    if (methodName == nullptr) {
        throw CodecError("Malformed method call: the method name is not a string");
    }
    EncodableValue arguments = readStandardValue(reader);
    requireEnd(reader, "method call");
    return MethodCall(std::move(*methodName), std::move(arguments));
}

std::vector<std::uint8_t> StandardMethodCodec::encodeSuccessEnvelope(
    const EncodableValue& value) const {
    std::vector<std::uint8_t> envelope;
    ByteWriter writer(envelope);
    writer.writeByte(kSuccessEnvelope);
    writeStandardValue(writer, value);
    return envelope;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeErrorEnvelope(const MethodError& error) const {
    std::vector<std::uint8_t> envelope;
    ByteWriter writer(envelope);
    writer.writeByte(kErrorEnvelope);
    writeStandardValue(writer, EncodableValue(error.code));
    // Empty text goes out as null and decodeEnvelope turns null back into empty text, so it
    // survives the round trip. The code has no such form and is a string even when empty.
    writeStandardValue(writer,
                       error.message.empty() ? EncodableValue() : EncodableValue(error.message));
    writeStandardValue(writer, error.details);
    return envelope;
}

MethodResponse StandardMethodCodec::decodeEnvelope(std::span<const std::uint8_t> envelope) const {
    if (envelope.empty()) {
        throw CodecError("Malformed envelope: the message is empty");
    }
    ByteReader reader(envelope);
    const std::uint8_t kind = reader.readByte();
    if (kind == kSuccessEnvelope) {
        EncodableValue value = readStandardValue(reader);
        requireEnd(reader, "success envelope");
        return MethodSuccess{std::move(value)};
    }
    if (kind != kErrorEnvelope) {
        throw CodecError("Malformed envelope: unknown envelope byte " + std::to_string(kind));
    }
    EncodableValue code = readStandardValue(reader);
    EncodableValue message = readStandardValue(reader);
    EncodableValue details = readStandardValue(reader);
    requireEnd(reader, "error envelope");
    // The types are checked only after all three parts and the end have been read, so a truncated
    // envelope is reported as such first.
    auto* codeText = std::get_if<std::string>(&code);
    if (codeText == nullptr) {
        throw CodecError("Malformed error envelope: the code is not a string");
    }
    auto* messageText = std::get_if<std::string>(&message);
    if (messageText == nullptr && !message.isNull()) {
        throw CodecError("Malformed error envelope: the message is neither a string nor null");
    }
    return MethodError{std::move(*codeText), messageText ? std::move(*messageText) : std::string(),
                       std::move(details)};
}

std::vector<std::uint8_t> StandardMethodCodec::encodeResponse(
    const MethodResponse& response) const {
    if (auto* success = std::get_if<MethodSuccess>(&response)) {
        return encodeSuccessEnvelope(success->value);
    }
    if (auto* error = std::get_if<MethodError>(&response)) {
        return encodeErrorEnvelope(*error);
    }
    // Only not implemented is left here, and its reply is no bytes.
    return {};
}

MethodResponse StandardMethodCodec::decodeResponse(std::span<const std::uint8_t> reply) const {
    // Has to be tested before decodeEnvelope, which throws for an empty message.
    if (reply.empty()) {
        return MethodNotImplemented{};
    }
    return decodeEnvelope(reply);
}

}  // namespace tandiq::channel
