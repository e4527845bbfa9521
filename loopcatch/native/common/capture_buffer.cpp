/*
 * Both appends grow the buffer first and trim its front afterwards, so an append larger than the
 * cap leaves just its own tail.
 */
#include "loopcatch/native/common/capture_buffer.h"

#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {

void appendCapped(std::vector<std::uint8_t>& buffer, std::span<const std::uint8_t> bytes) {
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    cutToNewest(buffer);
}

void appendZerosCapped(std::vector<std::uint8_t>& buffer, std::size_t count) {
    buffer.resize(buffer.size() + count, 0);
    cutToNewest(buffer);
}

void cutToNewest(std::vector<std::uint8_t>& buffer) {
    if (buffer.size() <= kBufferCapacityBytes) {
        return;
    }
    // A buffer 100 bytes over the cap loses its first 100 bytes.
    const auto oldestKept =
        buffer.begin() + static_cast<std::ptrdiff_t>(buffer.size() - kBufferCapacityBytes);
    buffer.erase(buffer.begin(), oldestKept);
}

}  // namespace loopcatch
