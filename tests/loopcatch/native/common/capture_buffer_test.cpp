/*
 * Checks that appending to a byte buffer never lets it outgrow kBufferCapacityBytes. Up to the cap
 * everything stays; beyond it the oldest bytes at the front go first, and appended zeros follow
 * the same rule as data.
 */
#include "loopcatch/native/common/capture_buffer.h"

#include <gtest/gtest.h>

#include <numeric>

#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {
namespace {

std::vector<std::uint8_t> sequence(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(count);
    // The uint8_t value wraps from 255 to 0, so long sequences repeat every 256 bytes.
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(CaptureBuffer, KeepsEverythingWithinTheCap) {
    std::vector<std::uint8_t> buffer;
    appendCapped(buffer, sequence(kBufferCapacityBytes - 4, 0));
    appendCapped(buffer, sequence(4, 7));
    EXPECT_EQ(buffer.size(), kBufferCapacityBytes);
    EXPECT_EQ(buffer.back(), 10);
}

TEST(CaptureBuffer, KeepsTheNewestTenSecondsOldestFirst) {
    std::vector<std::uint8_t> buffer(kBufferCapacityBytes, 0x11);
    appendCapped(buffer, sequence(6, 1));
    ASSERT_EQ(buffer.size(), kBufferCapacityBytes);
    // Six new bytes pushed out six old ones, so this is the last old byte, right before the new
    // ones.
    EXPECT_EQ(buffer[kBufferCapacityBytes - 7], 0x11);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.end() - 6, buffer.end()), sequence(6, 1));
}

TEST(CaptureBuffer, ZerosAreCutLikeData) {
    std::vector<std::uint8_t> buffer = sequence(10, 1);
    appendZerosCapped(buffer, kBufferCapacityBytes);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(kBufferCapacityBytes, 0));

    buffer = sequence(10, 1);
    appendZerosCapped(buffer, 4);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace loopcatch
