/*
 * Measures the speech worker in three ways: its speed against the same native calls made in one
 * loop, the delay from a sentence's closing chunk to its utterance, and the resident memory of
 * each running worker. TimedWorker waits in its constructor until the worker is ready, then takes
 * chunks and lets the caller block until a given number are reported as fed. The reply callback
 * and the caller share its state under one mutex. The environment variables are set in main before
 * a benchmark loads any models.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/services/speech_engine/pcm.h"
#include "core/services/speech_engine/speech_denoiser.h"
#include "core/services/speech_engine/voice_activity_detector.h"
#include "core/services/speech_to_text/speech_models.h"
#include "core/services/speech_to_text/speech_worker.h"
#include "speech_test_files.h"

namespace {

using namespace tandiq;
using Clock = std::chrono::steady_clock;

constexpr size_t kChunk = 1600;  // 100 ms, as the capture delivers it

// About a minute of speech: sentences with pauses long enough to end each.
const std::vector<float>& minuteOfSpeech() {
    static const std::vector<float> speech = [] {
        const QStringList sentences = {
            u"Tell me about a time you disagreed with your manager."_qs,
            u"I would start by understanding the goals of the project."_qs,
            u"We measured the latency of every request in production."_qs,
            u"The hardest part was agreeing on the interface between the teams."_qs,
        };
        std::vector<float> all;
        // The length is checked before a sentence is added, so the result runs past 960,000
        // samples (60 s at 16 kHz) by up to one sentence and its pause.
        for (int i = 0; all.size() < 60 * 16000; ++i) {
            const auto spoken = test::spokenSamples(sentences[i % sentences.size()]);
            all.insert(all.end(), spoken.begin(), spoken.end());
            const auto pause = test::silence(1.0);
            all.insert(all.end(), pause.begin(), pause.end());
        }
        return all;
    }();
    return speech;
}

// Runs a worker and waits for its replies, recording when each arrived.
class TimedWorker {
public:
    explicit TimedWorker(SpeechJob job) {
        // The callback captures this, so the object must stay in place while replies can still
        // come. The wait below blocks the constructing thread, so a later Ready has to arrive on
        // another one.
        startSpeechWorker(std::move(job), [this](SpeechReply reply) {
            std::lock_guard lock(mutex_);
            if (auto* ready = std::get_if<speech_reply::Ready>(&reply)) {
                port_ = ready->port;
            } else if (std::holds_alternative<speech_reply::Fed>(reply)) {
                ++fed_;
            } else if (std::holds_alternative<speech_reply::Utterance>(reply)) {
                // The time is taken on arrival, so a latency does not include waking the thread
                // that waits.
                utterances_.push_back(Clock::now());
            } else if (std::holds_alternative<speech_reply::Bye>(reply)) {
                bye_ = true;
            } else if (auto* failed = std::get_if<speech_reply::Failed>(&reply)) {
                failure_ = failed->text.toStdString();
            }
            // Notifying under the lock matters for the last reply: the destructor cannot leave its
            // wait, and destroy changed_, until the lock is released.
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return port_ || !failure_.empty(); });
        // A constructor that throws leaves no object to destroy, so the destructor can count on
        // port_ being set.
        if (!port_) {
            throw std::runtime_error(failure_);
        }
    }
    ~TimedWorker() {
        port_->post(speech_request::Stop{});
        std::unique_lock lock(mutex_);
        // Without this wait, late replies would reach members that are already gone.
        changed_.wait(lock, [this] { return bye_; });
    }
    void post(QByteArray chunk) { port_->post(speech_request::AudioChunk{std::move(chunk)}); }
    // The count is the total since the worker started, not the number of chunks posted since the
    // last call.
    void waitFed(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return fed_ >= count; });
    }
    // Returns a copy, so the caller can walk it while new replies are being added.
    std::vector<Clock::time_point> utterances() {
        std::lock_guard lock(mutex_);
        return utterances_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    SpeechRequestPort port_;
    size_t fed_ = 0;
    bool bye_ = false;
    std::string failure_;
    std::vector<Clock::time_point> utterances_;
};

SpeechJob jobFor(const test::ModelsFolder& models) {
    SpeechJob job;
    job.modelsDir = models.path();
    // Denoising is on only when there is a path to a real denoiser. The bare loop and the worker
    // both take their job from here, so they are compared with the same setting.
    job.denoise = !test::realDenoiserPath().isEmpty();
    return job;
}

// The same native calls the worker makes, in one loop, without messages.
double bareSeconds(const test::ModelsFolder& models, const std::vector<QByteArray>& chunks) {
    // Loading comes before the clock starts and release after it stops, just as the worker's start
    // and stop lie outside its timed part.
    SpeechModels bare = loadSpeechModels(jobFor(models));
    const auto begin = Clock::now();
    std::vector<float> pending;
    for (const QByteArray& chunk : chunks) {
        std::vector<float> samples = pcmToSamples(chunk);
        if (bare.denoiser) {
            samples = bare.denoiser->run(samples);
        }
        pending.insert(pending.end(), samples.begin(), samples.end());
        // The detector takes whole windows only, so the remainder stays in pending for the next
        // chunk. Were kWindow 512, a chunk of 1,600 samples would give three windows and leave 64
        // samples over.
        const size_t whole = pending.size() - pending.size() % VoiceActivityDetector::kWindow;
        for (size_t offset = 0; offset < whole; offset += VoiceActivityDetector::kWindow) {
            bare.detector->acceptWindow(pending.data() + offset);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(whole));
        while (auto segment = bare.detector->front()) {
            benchmark::DoNotOptimize(bare.recognizer->decode(segment->samples));
            // Without this, front would keep returning the same segment and the loop would not
            // end.
            bare.detector->popFront();
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    bare.release();
    return seconds;
}

void WorkerPipelineAgainstBareCalls(benchmark::State& state) {
    const test::ModelsFolder models({.denoiser = true});
    const auto chunks = test::pcmChunks(minuteOfSpeech(), kChunk);
    double worker = 0, bare = 0;
    bareSeconds(models, chunks);  // warm-up: the first inferences set up the runtime
    for (auto _ : state) {
        // Both sides run in every iteration, so a slow change in machine load touches both. The
        // benchmark's own time column covers the two together, model loading included; the
        // counters hold the separate figures.
        bare += bareSeconds(models, chunks);
        TimedWorker timed(jobFor(models));
        const auto begin = Clock::now();
        for (const QByteArray& chunk : chunks) {
            // Chunks are posted without waiting, so the worker always has a backlog to work
            // through. The copy of a QByteArray shares its data, so no audio is duplicated here.
            timed.post(chunk);
        }
        timed.waitFed(chunks.size());
        worker += std::chrono::duration<double>(Clock::now() - begin).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["audio_s"] = static_cast<double>(minuteOfSpeech().size()) / 16000;
    state.counters["worker_s"] = worker / runs;
    state.counters["bare_s"] = bare / runs;
    // A ratio of 1.1 means the worker took 10% longer than the bare calls, for example 6.6 s
    // against 6.0 s.
    state.counters["ratio"] = worker / bare;
    state.counters["denoised"] = test::realDenoiserPath().isEmpty() ? 0 : 1;
}
BENCHMARK(WorkerPipelineAgainstBareCalls)->Iterations(3)->Unit(benchmark::kMillisecond);

// From posting the chunk that completes a sentence's segment (the detector
// needs 0.7 s of silence after the speech before it ends one) to the
// utterance arriving.
void SentenceEndToUtterance(benchmark::State& state) {
    const test::ModelsFolder models({.denoiser = true});
    const auto chunks = test::pcmChunks(minuteOfSpeech(), kChunk);
    std::vector<double> latencies;
    for (auto _ : state) {
        TimedWorker timed(jobFor(models));
        for (size_t i = 0; i < chunks.size(); ++i) {
            const size_t before = timed.utterances().size();
            const auto posted = Clock::now();
            timed.post(chunks[i]);
            // Waiting after each chunk keeps a queue from building up and inflating the delay. It
            // relies on a chunk's utterance being reported before its Fed reply, since only
            // utterances present by then are matched to this chunk.
            timed.waitFed(i + 1);
            const auto arrived = timed.utterances();
            for (size_t u = before; u < arrived.size(); ++u) {
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(arrived[u] - posted).count());
            }
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        // The index is rounded down: with 20 latencies, 0.95 * 19 = 18.05 picks index 18, the
        // second largest. The check for empty also keeps the unsigned size() - 1 from wrapping
        // round.
        return latencies.empty() ? 0.0 : latencies[static_cast<size_t>(q * (latencies.size() - 1))];
    };
    state.counters["utterances"] = static_cast<double>(latencies.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
}
BENCHMARK(SentenceEndToUtterance)->Iterations(1)->Unit(benchmark::kMillisecond);

long residentKiB() {
    QFile statm(u"/proc/self/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages, taken here as 4 KiB each: 25,600 pages give
    // 102,400 KiB. A file that cannot be read or split gives 0.
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

void MemoryPerOpenStream(benchmark::State& state) {
    const test::ModelsFolder models({.denoiser = true});
    constexpr int kStreams = 4;
    {
        TimedWorker warmUp(jobFor(models));  // the library itself, loaded once
    }
    double perStream = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        // Holds all four workers open until the memory is read. Each has reported ready but has
        // been sent no audio, so the figure is for idle streams. The pointers are needed because a
        // TimedWorker cannot be moved.
        std::vector<std::unique_ptr<TimedWorker>> open;
        for (int i = 0; i < kStreams; ++i) {
            open.push_back(std::make_unique<TimedWorker>(jobFor(models)));
        }
        perStream = static_cast<double>(residentKiB() - before) / kStreams;
    }
    state.counters["KiB_per_stream"] = perStream;
}
BENCHMARK(MemoryPerOpenStream)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A value set by the caller wins; an empty one counts as unset and is replaced by the path
    // built in.
    if (qEnvironmentVariableIsEmpty("TANDIQ_SPEECH_RUNTIME")) {
        qputenv("TANDIQ_SPEECH_RUNTIME", TANDIQ_BENCH_SPEECH_RUNTIME);
    }
    if (qEnvironmentVariableIsEmpty("TANDIQ_SPEECH_CHECK_DIR")) {
        qputenv("TANDIQ_SPEECH_CHECK_DIR", TANDIQ_BENCH_SPEECH_CHECK_DIR);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
