#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <vector>

// Start-up of the root view beside a minimal Qt Quick window built with the
// same Qt, each a program of its own started afresh: the time from starting
// the process to its first rendered frame, and its resident memory then.
// Headless and in software unless the environment says otherwise.

namespace {

struct Start {
    double ms = -1;
    double residentMib = -1;
};

Start startOnce(const QString& program) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    if (!env.contains(QStringLiteral("QT_QUICK_BACKEND"))) {
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), {});
    while (!child.canReadLine() && child.waitForReadyRead(20000)) {
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QByteArray line = child.readLine().trimmed();
    child.waitForFinished(20000);
    bool ok = false;
    const double kib = line.toDouble(&ok);
    return ok ? Start{ms, kib / 1024} : Start{};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Starts both programs in turn, `state.range(0)` times each; the iteration
// time is the root view's median start, and the counters give both medians,
// both memories and the two ratios.
void BM_RootViewStartBesideMinimalWindow(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> appMs, appMib, baseMs, baseMib;
        for (int i = 0; i < state.range(0); ++i) {
            const Start base = startOnce(QStringLiteral("ui_minimal_quick_window"));
            const Start app = startOnce(QStringLiteral("ui_root_view_window"));
            if (base.ms < 0 || app.ms < 0) {
                state.SkipWithError("a program rendered no frame");
                return;
            }
            baseMs.push_back(base.ms);
            baseMib.push_back(base.residentMib);
            appMs.push_back(app.ms);
            appMib.push_back(app.residentMib);
        }
        state.SetIterationTime(median(appMs) / 1000);
        state.counters["app_ms"] = median(appMs);
        state.counters["minimal_ms"] = median(baseMs);
        state.counters["time_ratio"] = median(appMs) / median(baseMs);
        state.counters["app_MiB"] = median(appMib);
        state.counters["minimal_MiB"] = median(baseMib);
        state.counters["memory_ratio"] = median(appMib) / median(baseMib);
    }
}
BENCHMARK(BM_RootViewStartBesideMinimalWindow)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
