#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tandiq::channel {

// Copies bytes handed over the C boundary. An empty message may come as a null pointer, so
// `bytes` is only read when `size` is not zero.
inline std::vector<std::uint8_t> copyCApiBytes(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return {};
    }
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace tandiq::channel
