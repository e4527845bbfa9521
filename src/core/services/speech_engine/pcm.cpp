/*
 * Converts audio between byte arrays and float vectors by copying, so results never refer to the
 * argument's memory.
 */
#include "core/services/speech_engine/pcm.h"

#include <cstdint>
#include <cstring>

namespace tandiq {

std::vector<float> pcmToSamples(const QByteArray& chunk) {
    std::vector<float> samples(static_cast<size_t>(chunk.size() / 2));
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.constData());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Unsigned bytes keep the low one from sign-extending over the high one. Bytes 00 80 form
        // 0x8000, thus -32768 and -1.0; 32767 stays just under 1.0.
        const auto value = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        samples[i] = static_cast<float>(value) / 32768.0f;
    }
    return samples;
}

QByteArray floatsToBytes(const std::vector<float>& samples) {
    return QByteArray(reinterpret_cast<const char*>(samples.data()),
                      static_cast<qsizetype>(samples.size() * sizeof(float)));
}

std::vector<float> bytesToFloats(const QByteArray& bytes) {
    // One to three left-over bytes are dropped.
    std::vector<float> samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace tandiq
