#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tandiq::channel {

// Appends little-endian fields to a byte buffer. Alignment is counted from the start of the
// buffer, which is the start of the message.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}

    void writeByte(std::uint8_t value) { buffer_.push_back(value); }
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeUint16(std::uint16_t value);
    void writeUint32(std::uint32_t value);
    void writeInt32(std::int32_t value);
    void writeInt64(std::int64_t value);
    void writeFloat32(float value);
    void writeFloat64(double value);
    // Writes a size in one byte (below 254), or 254 and 16 bits, or 255 and 32 bits.
    // Throws CodecError for a size that does not fit in 32 bits.
    void writeSize(std::size_t size);
    // Pads with zero bytes until the buffer's length is a multiple of `alignment`.
    void writeAlignment(std::size_t alignment);

private:
    std::vector<std::uint8_t>& buffer_;
};

}  // namespace tandiq::channel
