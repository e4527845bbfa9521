#pragma once

#include <QByteArray>
#include <vector>

namespace tandiq {

// 16-bit little-endian PCM as floats: each value divided by 32768; an odd
// last byte is ignored.
std::vector<float> pcmToSamples(const QByteArray& chunk);

// Samples as the bytes of 32-bit floats (the machine's order, which is
// little-endian on every platform we build for), and back.
QByteArray floatsToBytes(const std::vector<float>& samples);
std::vector<float> bytesToFloats(const QByteArray& bytes);

}  // namespace tandiq
