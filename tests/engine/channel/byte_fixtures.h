/*
 * Builds expected byte strings for codec tests from literal pieces, ASCII text and runs of zero
 * padding, each helper returning a fresh vector that can go into concat as a part.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tandiq::channel::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

inline Bytes asciiBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes zeros(std::size_t count) {
    return Bytes(count, 0);
}

}  // namespace tandiq::channel::testing
