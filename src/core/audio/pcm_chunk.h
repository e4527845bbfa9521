#pragma once

#include <QByteArray>

namespace tandiq {

// A piece of audio as the plug-in delivers it: 16 kHz, mono, signed 16-bit
// little-endian samples; whatever the plug-in buffered since the previous read.
using PcmChunk = QByteArray;

// The root mean square of the chunk's samples, each divided by 32768: 0 to 1;
// 0 for a chunk without a whole sample.
double pcmLevel(const PcmChunk& chunk);

}  // namespace tandiq
