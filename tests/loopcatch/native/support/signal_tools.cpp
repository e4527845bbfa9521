/*
 * Helps tests wait for captured audio and judge whether it holds what was played. The exact checks
 * search raw bytes for a pattern, if need be after dropping zero samples. The tolerant check cuts
 * a reference into windows and scores each by normalised cross-correlation; onset() gives it the
 * first alignment, and each match sets the alignment for the next window.
 */
#include "signal_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace loopcatch::testing {

namespace {

// The first sample louder than a tenth of the loudest, or the size when silent.
std::size_t onset(std::span<const std::int16_t> samples) {
    int loudest = 0;
    for (std::int16_t s : samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    if (loudest == 0) {
        return samples.size();
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Strictly greater: with a loudest of 1000, a sample of 100 is passed over and 101 is the
        // onset.
        if (std::abs(static_cast<int>(samples[i])) * 10 > loudest) {
            return i;
        }
    }
    return samples.size();
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so the condition runs at least once even with a zero timeout
        // and once more after the last sleep. A slow condition can overrun the timeout.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::int16_t> toSamples(std::span<const std::uint8_t> bytes) {
    // An odd last byte is dropped.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The bytes FE FF give 0xFFFE, which becomes -2.
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

std::vector<std::uint8_t> noiseWithoutZeros(std::size_t samples, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples * 2);
    std::uint32_t state = seed;
    while (bytes.size() < samples * 2) {
        state = state * 1664525u + 1013904223u;
        // Takes the upper half of the state, because the low bits of a generator that wraps at a
        // power of two repeat after short periods.
        const auto sample = static_cast<std::uint16_t>(state >> 16);
        // Rejects a sample when either byte is zero, such as 0x1200, so the result has no zero
        // byte at any alignment.
        if ((sample & 0xFF) == 0 || (sample >> 8) == 0) {
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    return bytes;
}

bool containsBytes(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle) {
    // An empty needle is found in a non-empty haystack, but not in an empty one, where the start
    // already equals the end.
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

bool containsPatternAroundZeros(std::span<const std::uint8_t> captured,
                                std::span<const std::uint8_t> pattern) {
    std::vector<std::uint8_t> withoutZeros;
    withoutZeros.reserve(captured.size());
    // Zeros are dropped as whole samples: the bytes 00 01 stay, 00 00 go. captured therefore has
    // to start on a sample boundary.
    for (std::size_t i = 0; i + 1 < captured.size(); i += 2) {
        if (captured[i] != 0 || captured[i + 1] != 0) {
            withoutZeros.push_back(captured[i]);
            withoutZeros.push_back(captured[i + 1]);
        }
    }
    return containsBytes(withoutZeros, pattern);
}

std::vector<double> windowCorrelations(std::span<const std::int16_t> reference,
                                       std::span<const std::int16_t> captured,
                                       std::size_t windowSamples, std::size_t searchSamples) {
    std::vector<double> correlations;
    const std::size_t referenceOnset = onset(reference);
    const std::size_t capturedOnset = onset(captured);
    // Silence on either side gives an empty result, not zeros, so a caller has to check for
    // emptiness before it judges the values.
    if (referenceOnset == reference.size() || capturedOnset == captured.size()) {
        return correlations;
    }
    int loudest = 0;
    for (std::int16_t s : reference) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    // Where reference sample 0 falls in the capture.
    long offset = static_cast<long>(capturedOnset) - static_cast<long>(referenceOnset);
    // Signed like offset, because the search may begin before the start of the capture.
    const long search = static_cast<long>(searchSamples);
    // Only whole windows are compared; a shorter remainder is left out. windowSamples must be
    // above zero, or start would not advance.
    for (std::size_t start = referenceOnset; start + windowSamples <= reference.size();
         start += windowSamples) {
        const std::span<const std::int16_t> window = reference.subspan(start, windowSamples);
        double windowEnergy = 0.0;
        int windowPeak = 0;
        for (std::int16_t r : window) {
            windowEnergy += static_cast<double>(r) * r;
            windowPeak = std::max(windowPeak, std::abs(static_cast<int>(r)));
        }
        if (windowPeak * 10 < loudest) {
            continue;  // a pause in the speech: nothing to match
        }
        // Starting from zero, a window with no positive correlation reports 0 and leaves the
        // alignment as it was.
        double best = 0.0;
        long bestOffset = offset;
        for (long candidate = offset - search; candidate <= offset + search; ++candidate) {
            const long at = candidate + static_cast<long>(start);
            if (at < 0 ||
                at + static_cast<long>(windowSamples) > static_cast<long>(captured.size())) {
                continue;
            }
            double product = 0.0;
            double capturedEnergy = 0.0;
            for (std::size_t i = 0; i < windowSamples; ++i) {
                const double c = captured[static_cast<std::size_t>(at) + i];
                product += window[i] * c;
                capturedEnergy += c * c;
            }
            if (capturedEnergy > 0.0) {
                // Dividing by both energies takes the volume out: the window 100, -200 against 50,
                // -100 gives 25000 / sqrt(50000 * 12500) = 1. The window's energy is above zero
                // here, since silent windows were skipped.
                const double correlation = product / std::sqrt(windowEnergy * capturedEnergy);
                if (correlation > best) {
                    best = correlation;
                    bestOffset = candidate;
                }
            }
        }
        correlations.push_back(best);
        // Later windows follow this match. If it lies 200 samples later than expected because of
        // inserted zeros, the next search is centred 200 samples later too, so searchSamples need
        // only cover the shift between neighbouring windows.
        offset = bestOffset;
    }
    return correlations;
}

std::string describeCorrelations(const std::vector<double>& correlations) {
    std::string text = "window correlations:";
    for (double correlation : correlations) {
        char value[16];
        std::snprintf(value, sizeof value, " %.3f", correlation);
        text += value;
    }
    return text;
}

}  // namespace loopcatch::testing
