#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/channel/byte_reader.h"
#include "engine/channel/byte_writer.h"
#include "engine/channel/encodable_value.h"

namespace tandiq::channel {

// Type bytes of the standard encoding.
enum class StandardType : std::uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    Int32List = 9,
    Int64List = 10,
    Float64List = 11,
    List = 12,
    Map = 13,
    Float32List = 14,
};

// Lists and maps nest at most this deep. The bound keeps the recursive reader and writer (and
// the destruction of a decoded value) within a small part of the stack, whatever a message
// holds; the channels of this system nest two levels at most.
inline constexpr std::size_t kMaxNestingDepth = 256;

// Writes and reads single values of the standard encoding. Both throw CodecError on failure.
void writeStandardValue(ByteWriter& writer, const EncodableValue& value);
EncodableValue readStandardValue(ByteReader& reader);

}  // namespace tandiq::channel
