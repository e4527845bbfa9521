/*
 * Wraps the value serializer into whole messages: encoding fills a fresh buffer with one value,
 * and decoding requires that one value to use up the message exactly.
 */
#include "engine/channel/standard_message_codec.h"

#include <string>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_codec_serializer.h"

namespace tandiq::channel {

const StandardMessageCodec& StandardMessageCodec::instance() {
    static const StandardMessageCodec codec;
    return codec;
}

std::vector<std::uint8_t> StandardMessageCodec::encodeMessage(const EncodableValue& value) const {
    std::vector<std::uint8_t> message;
    ByteWriter writer(message);
    writeStandardValue(writer, value);
    return message;
}

EncodableValue StandardMessageCodec::decodeMessage(std::span<const std::uint8_t> message) const {
    // Null has two accepted forms, since encodeMessage writes it as its type byte and not as an
    // empty message.
    if (message.empty()) {
        return EncodableValue();
    }
    ByteReader reader(message);
    EncodableValue value = readStandardValue(reader);
    if (!reader.atEnd()) {
        throw CodecError("Malformed message: " + std::to_string(reader.remaining()) +
                         " bytes left after the value");
    }
    return value;
}

}  // namespace tandiq::channel
