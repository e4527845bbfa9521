#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tandiq::channel {

// Reads little-endian fields from a message. Every read checks the bytes left first and throws
// CodecError instead of reading past the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    std::uint8_t readByte();
    // The next `count` bytes, as a view into the message.
    std::span<const std::uint8_t> readBytes(std::size_t count);
    std::uint16_t readUint16();
    std::uint32_t readUint32();
    std::int32_t readInt32();
    std::int64_t readInt64();
    float readFloat32();
    double readFloat64();
    std::size_t readSize();
    // Skips padding until the position is a multiple of `alignment`.
    void readAlignment(std::size_t alignment);

private:
    void require(std::size_t count, const char* what) const;
    template <typename Unsigned>
    Unsigned readLittleEndian(const char* what);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace tandiq::channel
