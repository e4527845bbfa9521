#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace loopcatch {

// Appends to a source's buffer, then keeps only its newest ten seconds.
void appendCapped(std::vector<std::uint8_t>& buffer, std::span<const std::uint8_t> bytes);
void appendZerosCapped(std::vector<std::uint8_t>& buffer, std::size_t count);

// Moves the newest ten seconds to the front and drops the rest; a buffer
// within the cap is left alone.
void cutToNewest(std::vector<std::uint8_t>& buffer);

}  // namespace loopcatch
