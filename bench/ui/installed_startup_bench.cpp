#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "support/median.h"

// The installed program (installed afresh into a temporary folder) beside a
// minimal Qt Quick window built with the same Qt: the time from starting each
// process to its first rendered frame, headless and in software unless the
// environment says otherwise (on a headless screen larger than both windows,
// so neither is made smaller to fit); the resident memory of both three
// seconds after their start; and after they have sat idle for 30 seconds
// (the program on its first page). Both programs report their frames the
// same way: through Qt's own render-loop timing log.

namespace {

// A headless screen of 2560 x 1600, described in a file in `home`.
QString largeHeadlessScreen(const QString& home) {
    const QString path = home + QStringLiteral("/screen.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 2560,
                       "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    return QStringLiteral("offscreen:configfile=") + path;
}

QProcessEnvironment programEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), largeHeadlessScreen(home));
    }
    if (!env.contains(QStringLiteral("QT_QUICK_BACKEND"))) {
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category} %{message}"));
    // The program's data stays in the run's folder.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    return env;
}

// Starts `program` and waits for its first rendered frame; returns the
// milliseconds since the start, or -1. The process is left running.
double startToFirstFrame(QProcess& child, const QString& program, const QString& home,
                         const QStringList& arguments = {}) {
    child.setProcessEnvironment(programEnvironment(home));
    child.setWorkingDirectory(home);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    for (;;) {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(30000)) {
                return -1;
            }
        }
        const QByteArray line = child.readLine();
        if (line.startsWith("qt.scenegraph.time.renderloop") && line.contains("Frame")) {
            return static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
    }
}

void stop(QProcess& child) {
    child.terminate();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
}

double residentMib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return -1;
}

QString install(const QTemporaryDir& folder) {
    const QString prefix = folder.filePath(QStringLiteral("install"));
    QProcess cmake;
    cmake.start(QStringLiteral("cmake"),
                {QStringLiteral("--install"), QStringLiteral(TANDIQ_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix});
    if (!cmake.waitForFinished(120000) || cmake.exitCode() != 0) {
        return {};
    }
    return prefix + QStringLiteral("/Tandiq");
}

// install(), or an empty path with the benchmark marked as skipped.
QString installOrSkip(const QTemporaryDir& folder, benchmark::State& state) {
    const QString program = install(folder);
    if (program.isEmpty()) {
        state.SkipWithError("the program could not be installed");
    }
    return program;
}

// Measures the minimal window and the installed program in turn, `times`
// times each, and answers the medians (minimal, installed), or nothing when
// a measure failed (answered below zero).
std::optional<std::pair<double, double>> mediansInTurn(qint64 times,
                                                       const std::function<double()>& minimal,
                                                       const std::function<double()>& installed) {
    std::vector<double> base, app;
    for (qint64 i = 0; i < times; ++i) {
        base.push_back(minimal());
        app.push_back(installed());
        if (base.back() < 0 || app.back() < 0) {
            return std::nullopt;
        }
    }
    return std::pair{tandiq::bench::median(base), tandiq::bench::median(app)};
}

// Starts both programs in turn, `state.range(0)` times each. The iteration
// time is the installed program's median time to its first frame; the
// counters give both medians and their ratio.
void BM_InstalledProgramFirstFrameBesideMinimalWindow(benchmark::State& state) {
    QTemporaryDir folder;
    const QString program = installOrSkip(folder, state);
    if (program.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        const auto medians = mediansInTurn(
            state.range(0),
            [&] {
                QProcess minimal;
                const double ms = startToFirstFrame(minimal, QStringLiteral(TANDIQ_MINIMAL_WINDOW),
                                                    folder.path());
                stop(minimal);
                return ms;
            },
            [&] {
                QProcess installed;
                const double ms = startToFirstFrame(installed, program, folder.path());
                stop(installed);
                return ms;
            });
        if (!medians) {
            state.SkipWithError("a program drew no frame");
            return;
        }
        const auto [baseFrame, appFrame] = *medians;
        state.SetIterationTime(appFrame / 1000);
        state.counters["app_frame_ms"] = appFrame;
        state.counters["minimal_frame_ms"] = baseFrame;
        state.counters["frame_time_ratio"] = appFrame / baseFrame;
    }
}
BENCHMARK(BM_InstalledProgramFirstFrameBesideMinimalWindow)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Starts `program` and answers its resident memory (MiB) three seconds after
// the start, or -1. The process is stopped.
double residentMibThreeSecondsAfterStart(const QString& program, const QString& home,
                                         const QStringList& arguments = {}) {
    QProcess child;
    child.setProcessEnvironment(programEnvironment(home));
    child.setWorkingDirectory(home);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForStarted(10000)) {
        return -1;
    }
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 3000 - clock.elapsed())));
    const double mib = child.state() == QProcess::Running ? residentMib(child.processId()) : -1;
    stop(child);
    return mib;
}

// Each program started `state.range(0)` times in turn; the counters give the
// medians of their resident memory three seconds after the start and the
// ratio program / minimal window.
void BM_InstalledProgramResidentMemoryThreeSecondsAfterStart(benchmark::State& state) {
    QTemporaryDir folder;
    const QString program = installOrSkip(folder, state);
    if (program.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        const auto medians = mediansInTurn(
            state.range(0),
            [&] {
                return residentMibThreeSecondsAfterStart(QStringLiteral(TANDIQ_MINIMAL_WINDOW),
                                                         folder.path(), {QStringLiteral("--stay")});
            },
            [&] { return residentMibThreeSecondsAfterStart(program, folder.path()); });
        if (!medians) {
            state.SkipWithError("a program did not run for three seconds");
            return;
        }
        const auto [baseMib, appMib] = *medians;
        state.SetIterationTime(3.0 * 2 * static_cast<double>(state.range(0)));
        state.counters["app_3s_resident_MiB"] = appMib;
        state.counters["minimal_3s_resident_MiB"] = baseMib;
        state.counters["memory_3s_ratio"] = appMib / baseMib;
    }
}
BENCHMARK(BM_InstalledProgramResidentMemoryThreeSecondsAfterStart)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The installed program's resident memory after 30 seconds idle on its first
// page, beside the minimal window's after as long (both run side by side;
// the wait is what is measured here, not a test's guess).
void BM_InstalledProgramResidentMemoryAfterIdle(benchmark::State& state) {
    QTemporaryDir folder;
    const QString program = installOrSkip(folder, state);
    if (program.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        QProcess installed;
        QProcess minimal;
        if (startToFirstFrame(installed, program, folder.path()) < 0 ||
            startToFirstFrame(minimal, QStringLiteral(TANDIQ_MINIMAL_WINDOW), folder.path(),
                              {QStringLiteral("--stay")}) < 0) {
            state.SkipWithError("a program drew no frame");
            return;
        }
        QThread::sleep(30);
        installed.readAll();
        minimal.readAll();
        const double mib = residentMib(installed.processId());
        const double minimalMib = residentMib(minimal.processId());
        stop(installed);
        stop(minimal);
        state.SetIterationTime(30);
        state.counters["idle_resident_MiB"] = mib;
        state.counters["minimal_idle_resident_MiB"] = minimalMib;
        state.counters["idle_memory_ratio"] = mib / minimalMib;
    }
}
BENCHMARK(BM_InstalledProgramResidentMemoryAfterIdle)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
