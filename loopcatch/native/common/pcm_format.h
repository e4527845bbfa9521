#pragma once

#include <cstddef>

namespace loopcatch {

// The system-wide PCM chunk format: signed 16-bit little-endian, one channel,
// 16,000 samples per second.
inline constexpr std::size_t kSampleRate = 16000;
inline constexpr std::size_t kBytesPerFrame = 2;
inline constexpr std::size_t kBytesPerMillisecond = kSampleRate / 1000 * kBytesPerFrame;

// A source keeps at most the newest ten seconds for its reader.
inline constexpr std::size_t kBufferCapacityBytes = 10 * kSampleRate * kBytesPerFrame;

}  // namespace loopcatch
