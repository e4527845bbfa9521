// The "read" reply of the capture channel: a success envelope carrying one 100 ms PCM chunk
// (16 kHz mono 16-bit: 3,200 bytes). Times per iteration are per encode, per decode and per
// round trip (encode then decode).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/channel/standard_method_codec.h"

namespace {

using tandiq::channel::EncodableValue;
using tandiq::channel::MethodResponse;
using tandiq::channel::StandardMethodCodec;

constexpr std::size_t kChunkBytes = 3200;

EncodableValue pcmChunk() {
    std::vector<std::uint8_t> pcm(kChunkBytes);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::uint8_t>(i * 31);
    }
    return EncodableValue(std::move(pcm));
}

void BM_EncodeReadReply(benchmark::State& state) {
    const auto& codec = StandardMethodCodec::instance();
    const EncodableValue chunk = pcmChunk();
    for (auto _ : state) {
        auto envelope = codec.encodeSuccessEnvelope(chunk);
        benchmark::DoNotOptimize(envelope.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}
BENCHMARK(BM_EncodeReadReply);

void BM_DecodeReadReply(benchmark::State& state) {
    const auto& codec = StandardMethodCodec::instance();
    const auto envelope = codec.encodeSuccessEnvelope(pcmChunk());
    for (auto _ : state) {
        MethodResponse response = codec.decodeResponse(envelope);
        benchmark::DoNotOptimize(&response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}
BENCHMARK(BM_DecodeReadReply);

void BM_ReadReplyRoundTrip(benchmark::State& state) {
    const auto& codec = StandardMethodCodec::instance();
    const EncodableValue chunk = pcmChunk();
    for (auto _ : state) {
        const auto envelope = codec.encodeSuccessEnvelope(chunk);
        MethodResponse response = codec.decodeResponse(envelope);
        benchmark::DoNotOptimize(&response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}
BENCHMARK(BM_ReadReplyRoundTrip);

}  // namespace

BENCHMARK_MAIN();
