#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <vector>
#include "support/benchmark_main.h"
#include "support/median.h"

// Start-up of the root view beside a minimal Qt Quick window built with the
// same Qt, each a program of its own started afresh: the time from starting
// the process to its first rendered frame and to its first page, and its
// resident memory then and a second later. Headless and in software unless
// the environment says otherwise.

namespace {

// The milestones of one start: milliseconds from starting the process, and
// the resident memory in MiB then.
struct Milestone {
    double ms = -1;
    double residentMib = -1;
};
struct Start {
    Milestone frame;    // the window's first rendered frame
    Milestone page;     // the first frame with the first page made
    Milestone settled;  // a second after that
    bool ok() const { return frame.ms >= 0 && page.ms >= 0 && settled.ms >= 0; }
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
    Start start;
    while (start.settled.ms < 0) {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(20000)) {
                return {};
            }
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const QList<QByteArray> fields = child.readLine().trimmed().split(' ');
        if (fields.size() != 2) {
            return {};
        }
        const Milestone milestone{ms, fields[1].toDouble() / 1024};
        if (fields[0] == "frame") {
            start.frame = milestone;
        } else if (fields[0] == "page") {
            start.page = milestone;
        } else if (fields[0] == "settled") {
            start.settled = milestone;
        }
    }
    child.waitForFinished(20000);
    return start;
}

// Starts both programs in turn, `state.range(0)` times each. The iteration
// time is the root view's median time to its first frame; the counters give
// the medians of both programs and the ratios root view / minimal window for
// the first frame, the first page and the memory at both moments.
void BM_RootViewStartBesideMinimalWindow(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Start> app, base;
        for (int i = 0; i < state.range(0); ++i) {
            base.push_back(startOnce(QStringLiteral("ui_minimal_quick_window")));
            app.push_back(startOnce(QStringLiteral("ui_root_view_window")));
            if (!base.back().ok() || !app.back().ok()) {
                state.SkipWithError("a program did not reach its first page");
                return;
            }
        }
        auto medianOf = [](const std::vector<Start>& starts, auto field) {
            std::vector<double> values;
            for (const Start& start : starts) {
                values.push_back(field(start));
            }
            return tandiq::bench::median(values);
        };
        const double appFrame = medianOf(app, [](const Start& s) { return s.frame.ms; });
        const double baseFrame = medianOf(base, [](const Start& s) { return s.frame.ms; });
        const double appPage = medianOf(app, [](const Start& s) { return s.page.ms; });
        const double appFrameMib =
            medianOf(app, [](const Start& s) { return s.frame.residentMib; });
        const double baseFrameMib =
            medianOf(base, [](const Start& s) { return s.frame.residentMib; });
        const double appSettledMib =
            medianOf(app, [](const Start& s) { return s.settled.residentMib; });
        const double baseSettledMib =
            medianOf(base, [](const Start& s) { return s.settled.residentMib; });
        state.SetIterationTime(appFrame / 1000);
        state.counters["app_frame_ms"] = appFrame;
        state.counters["minimal_frame_ms"] = baseFrame;
        state.counters["frame_time_ratio"] = appFrame / baseFrame;
        state.counters["app_page_ms"] = appPage;
        state.counters["page_time_ratio"] = appPage / baseFrame;
        state.counters["app_frame_MiB"] = appFrameMib;
        state.counters["minimal_frame_MiB"] = baseFrameMib;
        state.counters["frame_memory_ratio"] = appFrameMib / baseFrameMib;
        state.counters["app_settled_MiB"] = appSettledMib;
        state.counters["minimal_settled_MiB"] = baseSettledMib;
        state.counters["settled_memory_ratio"] = appSettledMib / baseSettledMib;
    }
}
BENCHMARK(BM_RootViewStartBesideMinimalWindow)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}
