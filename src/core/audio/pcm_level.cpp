/*
 * Sums the squared samples in one pass; an odd last byte is left out.
 */
#include <cmath>
#include <cstdint>

#include "core/audio/pcm_chunk.h"

namespace tandiq {

double pcmLevel(const PcmChunk& chunk) {
    const qsizetype samples = chunk.size() / 2;
    if (samples == 0) {
        return 0.0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.constData());
    double sumOfSquares = 0.0;
    for (qsizetype i = 0; i < samples; ++i) {
        // Low byte first, whatever the host's order: bytes 0x00 0x80 give 0x8000, as int16 -32768,
        // so value is -1.
        const auto sample = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        const double value = sample / 32768.0;
        sumOfSquares += value * value;
    }
    return std::sqrt(sumOfSquares / static_cast<double>(samples));
}

}  // namespace tandiq
