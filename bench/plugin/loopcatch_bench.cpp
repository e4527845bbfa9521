// CPU cost of capture and the cost of one "read" through the channel.
//
//   loopcatch_bench [--benchmark_filter=...]
//
// The capture benchmark needs a sound server: the one PULSE_SERVER names, or
// a private PulseAudio it starts itself.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "channel_client.h"
#include "engine/channel/plugin_registrar.h"
#include "fake_platform_plugin.h"
#include "loopcatch/native/common/loopcatch_plugin.h"
#include "private_pulseaudio.h"
#include "signal_tools.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace loopcatch {
namespace {

using tandiq::channel::MethodResponse;
using testing::ChannelClient;
using testing::kNullSuccess;

std::size_t replyBytes(const MethodResponse& response) {
    const std::vector<std::uint8_t>* bytes = testing::bytesIn(response);
    return bytes ? bytes->size() : 0;
}

// Writes 10 ms of audio into the microphone FIFO every 10 ms, as a
// microphone delivers it (a pipe source passes on whatever comes, so larger
// bursts would leave gaps that the gap rule fills with zeros).
class MicrophoneFeeder {
public:
    explicit MicrophoneFeeder(const std::string& fifo) {
        if (fifo.empty()) {
            return;
        }
        thread_ = std::thread([this, fifo] {
            std::ofstream microphone(fifo, std::ios::binary);
            const std::vector<std::uint8_t> chunk = testing::noiseWithoutZeros(160, 1);
            auto next = std::chrono::steady_clock::now();
            while (!stop_.load() && microphone) {
                microphone.write(reinterpret_cast<const char*>(chunk.data()),
                                 static_cast<std::streamsize>(chunk.size()));
                microphone.flush();
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
    }
    ~MicrophoneFeeder() {
        stop_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One iteration is one second of capture of both sources, read every 100 ms
// as the application reads them. The CPU column is the process's CPU time per
// second of capture (capture threads, the sound server client's threads and
// the reads).
void BM_CaptureBothSourcesOneSecond(benchmark::State& state) {
    static bench::PrivatePulseAudio server;
    if (!server.failure().empty()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    tandiq::channel::testing::InMemoryMessenger messenger;
    tandiq::channel::PluginRegistrar registrar(messenger);
    LoopcatchPlugin::RegisterWithRegistrar(&registrar);
    ChannelClient client(messenger);
    if (client.callWithSource("start", "loopback") != kNullSuccess ||
        client.callWithSource("start", "mic") != kNullSuccess) {
        state.SkipWithError("a source did not start");
        return;
    }
    MicrophoneFeeder feeder(server.microphoneFifo());

    std::size_t bytes = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int poll = 0; poll < 10; ++poll) {
            next += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(next);
            bytes += replyBytes(client.callWithSource("read", "loopback"));
            bytes += replyBytes(client.callWithSource("read", "mic"));
        }
    }
    state.counters["bytes_per_capture_second"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CaptureBothSourcesOneSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One "read" call from the application's side to the reply's decoded bytes:
// encoding the call, the plug-in's dispatch and buffer move, encoding and
// decoding the byte list. Argument: bytes buffered (3,200 = 100 ms, the normal
// poll; 320,000 = the full ten seconds after a stall).
void BM_ReadRoundTrip(benchmark::State& state) {
    const auto bytesPerRead = static_cast<std::size_t>(state.range(0));
    // Declared first: the capture thread reads it until the plug-in is gone.
    const std::vector<std::uint8_t> packet = testing::countingSamples(0, bytesPerRead / 2);
    testing::FakePlatformPlugin plugin;
    plugin.devices->setDrain([&packet](PacketSink& sink) {
        sink.AppendPacket(packet);
        return true;
    });
    plugin.client.callWithSource("start", "loopback");

    for (auto _ : state) {
        state.PauseTiming();
        plugin.clock->runCycles(1, std::chrono::milliseconds(10));
        state.ResumeTiming();
        const MethodResponse response = plugin.client.callWithSource("read", "loopback");
        if (replyBytes(response) != bytesPerRead) {
            state.SkipWithError("read returned another amount");
            break;
        }
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerRead));
}
BENCHMARK(BM_ReadRoundTrip)->Arg(3200)->Arg(320000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loopcatch

BENCHMARK_MAIN();
