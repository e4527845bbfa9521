/*
 * Appends encoded fields to the end of the caller's vector, in the layout that ByteReader decodes.
 * Signed and floating-point values are turned into unsigned integers of the same width, so one
 * template puts out the bytes of every multi-byte number.
 */
#include "engine/channel/byte_writer.h"

#include <bit>
#include <limits>

#include "engine/channel/codec_error.h"

namespace tandiq::channel {

namespace {

template <typename Unsigned>
void appendLittleEndian(std::vector<std::uint8_t>& buffer, Unsigned value) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        // Shifting the value, not copying its memory, gives the same order on any host: 0x1234
        // becomes 0x34, 0x12.
        buffer.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

void ByteWriter::writeBytes(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::writeUint16(std::uint16_t value) {
    appendLittleEndian(buffer_, value);
}

void ByteWriter::writeUint32(std::uint32_t value) {
    appendLittleEndian(buffer_, value);
}

void ByteWriter::writeInt32(std::int32_t value) {
    appendLittleEndian(buffer_, static_cast<std::uint32_t>(value));
}

void ByteWriter::writeInt64(std::int64_t value) {
    appendLittleEndian(buffer_, static_cast<std::uint64_t>(value));
}

void ByteWriter::writeFloat32(float value) {
    appendLittleEndian(buffer_, std::bit_cast<std::uint32_t>(value));
}

void ByteWriter::writeFloat64(double value) {
    appendLittleEndian(buffer_, std::bit_cast<std::uint64_t>(value));
}

void ByteWriter::writeSize(std::size_t size) {
    // 254 and 255 are markers, so 253 is the largest one-byte size; 254 itself takes three bytes:
    // 254, 254, 0.
    if (size < 254) {
        writeByte(static_cast<std::uint8_t>(size));
    } else if (size <= std::numeric_limits<std::uint16_t>::max()) {
        writeByte(254);
        writeUint16(static_cast<std::uint16_t>(size));
    } else if (size <= std::numeric_limits<std::uint32_t>::max()) {
        writeByte(255);
        writeUint32(static_cast<std::uint32_t>(size));
    } else {
        // Thrown before anything is appended, so the buffer is unchanged.
        throw CodecError("Cannot encode a size of " + std::to_string(size) +
                         ": the standard encoding stops at 32 bits");
    }
}

void ByteWriter::writeAlignment(std::size_t alignment) {
    // `alignment` must not be zero. A length of 5 with alignment 8 gets three zero bytes, matching
    // what ByteReader::readAlignment skips at the same position.
    const std::size_t remainder = buffer_.size() % alignment;
    if (remainder != 0) {
        buffer_.insert(buffer_.end(), alignment - remainder, 0);
    }
}

}  // namespace tandiq::channel
