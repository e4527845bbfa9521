#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace loopcatch::testing {

// Polls `condition` until it holds or `timeout` passes; the plug-in offers
// no notification, only polling, so this is how a test waits for audio.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// 16-bit little-endian PCM bytes as samples.
std::vector<std::int16_t> toSamples(std::span<const std::uint8_t> bytes);

// Distinct pseudo-random samples, none of them zero, so the pattern cannot be
// confused with the zeros of the gap rule.
std::vector<std::uint8_t> noiseWithoutZeros(std::size_t samples, std::uint32_t seed);

bool containsBytes(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle);

// Whether `captured` holds `pattern` (samples without zeros) bit for bit, with
// any zero samples in between: a packet that comes late is preceded by the
// zeros of the gap rule, which may split the pattern.
bool containsPatternAroundZeros(std::span<const std::uint8_t> captured,
                                std::span<const std::uint8_t> pattern);

// How well `captured` holds `reference`: the reference is cut into windows,
// and each window with sound in it is matched where it correlates best in the
// capture, searching `searchSamples` either side of where the previous window
// matched (the first around the onsets). Returns the best normalised
// cross-correlation of each such window, in order. Windows are matched one by
// one because a capture may hold inserted silences (late packets become
// zeros), which shift what follows.
std::vector<double> windowCorrelations(std::span<const std::int16_t> reference,
                                       std::span<const std::int16_t> captured,
                                       std::size_t windowSamples, std::size_t searchSamples);
std::string describeCorrelations(const std::vector<double>& correlations);

}  // namespace loopcatch::testing
