#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/channel/encodable_value.h"

namespace tandiq::channel {

// Messages of the standard encoding: one value per message.
class StandardMessageCodec {
public:
    static const StandardMessageCodec& instance();

    // Throws CodecError when the value cannot be encoded (a string that is not UTF-8,
    // nesting beyond kMaxNestingDepth, a size beyond 32 bits).
    std::vector<std::uint8_t> encodeMessage(const EncodableValue& value) const;
    // An empty message is null. Throws CodecError for a truncated or malformed message and for
    // bytes left after the value.
    EncodableValue decodeMessage(std::span<const std::uint8_t> message) const;
};

}  // namespace tandiq::channel
