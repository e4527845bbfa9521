/*
 * Decodes the fields of a message from front to back, with one position shared by all reads.
 * Multi-byte numbers go through one little-endian template, and signed and floating-point reads
 * reinterpret the unsigned bits it returns. The length check comes before the position moves.
 */
#include "engine/channel/byte_reader.h"

#include <bit>
#include <string>

#include "engine/channel/codec_error.h"

namespace tandiq::channel {

void ByteReader::require(std::size_t count, const char* what) const {
    // Comparing with the bytes left, instead of adding `count` to the position, cannot overflow
    // for a huge `count`.
    if (count > remaining()) {
        throw CodecError("Message truncated: " + std::string(what) + " needs " +
                         std::to_string(count) + " bytes at offset " + std::to_string(position_) +
                         ", " + std::to_string(remaining()) + " left");
    }
}

template <typename Unsigned>
Unsigned ByteReader::readLittleEndian(const char* what) {
    require(sizeof(Unsigned), what);
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        // The inner cast widens the byte before the shift, which reaches 56 for 64-bit values.
        // Bytes 0x34, 0x12 give 0x1234.
        value |= static_cast<Unsigned>(static_cast<Unsigned>(bytes_[position_ + i]) << (8 * i));
    }
    position_ += sizeof(Unsigned);
    return value;
}

std::uint8_t ByteReader::readByte() {
    require(1, "a byte");
    return bytes_[position_++];
}

std::span<const std::uint8_t> ByteReader::readBytes(std::size_t count) {
    require(count, "a byte run");
    auto run = bytes_.subspan(position_, count);
    position_ += count;
    return run;
}

std::uint16_t ByteReader::readUint16() {
    return readLittleEndian<std::uint16_t>("a 16-bit size");
}

std::uint32_t ByteReader::readUint32() {
    return readLittleEndian<std::uint32_t>("a 32-bit size");
}

std::int32_t ByteReader::readInt32() {
    return static_cast<std::int32_t>(readLittleEndian<std::uint32_t>("an int32"));
}

std::int64_t ByteReader::readInt64() {
    return static_cast<std::int64_t>(readLittleEndian<std::uint64_t>("an int64"));
}

float ByteReader::readFloat32() {
    return std::bit_cast<float>(readLittleEndian<std::uint32_t>("a float32"));
}

double ByteReader::readFloat64() {
    return std::bit_cast<double>(readLittleEndian<std::uint64_t>("a float64"));
}

// Bytes 254, 0x2C, 0x01 give 300. If the bytes after the marker are missing, the marker is already
// consumed when CodecError is thrown.
std::size_t ByteReader::readSize() {
    const std::uint8_t first = readByte();
    if (first < 254) {
        return first;
    }
    if (first == 254) {
        return readUint16();
    }
    return readUint32();
}

void ByteReader::readAlignment(std::size_t alignment) {
    // `alignment` must not be zero. At position 5 with alignment 8, three bytes are skipped,
    // whatever their values.
    const std::size_t remainder = position_ % alignment;
    if (remainder != 0) {
        require(alignment - remainder, "alignment padding");
        position_ += alignment - remainder;
    }
}

}  // namespace tandiq::channel
