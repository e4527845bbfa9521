// The "read" reply of the capture channel: a success envelope carrying PCM bytes, one 100 ms
// chunk (16 kHz mono 16-bit: 3,200 bytes) and the ten seconds a source buffers at most
// (320,000 bytes). Times per iteration are per encode, per decode and per round trip (encode
// then decode), beside the baseline of copying the same bytes twice (what a round trip cannot
// avoid: into the envelope, and out of it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/channel/standard_method_codec.h"

namespace {

using tandiq::channel::EncodableValue;
using tandiq::channel::MethodResponse;
using tandiq::channel::StandardMethodCodec;

constexpr std::size_t kChunkBytes = 3200;
constexpr std::size_t kTenSecondsBytes = 320000;

EncodableValue pcmChunk(std::size_t bytes = kChunkBytes) {
    std::vector<std::uint8_t> pcm(bytes);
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
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const EncodableValue chunk = pcmChunk(bytes);
    for (auto _ : state) {
        const auto envelope = codec.encodeSuccessEnvelope(chunk);
        MethodResponse response = codec.decodeResponse(envelope);
        benchmark::DoNotOptimize(&response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadReplyRoundTrip)->Arg(kChunkBytes)->Arg(kTenSecondsBytes);

// The baseline: the same bytes copied twice into fresh buffers.
void BM_CopyTwiceBaseline(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> source = std::get<std::vector<std::uint8_t>>(pcmChunk(bytes));
    for (auto _ : state) {
        std::vector<std::uint8_t> first(source.size());
        std::memcpy(first.data(), source.data(), source.size());
        std::vector<std::uint8_t> second(first.size());
        std::memcpy(second.data(), first.data(), first.size());
        benchmark::DoNotOptimize(second.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyTwiceBaseline)->Arg(kChunkBytes)->Arg(kTenSecondsBytes);

}  // namespace

BENCHMARK_MAIN();
