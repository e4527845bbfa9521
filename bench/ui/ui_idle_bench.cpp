#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/di/register_pages.h"
#include "app/root/root_view.h"
#include "app/root/screens.h"
#include "runner/scene_graph_choice.h"
#include "ui_support/fake_sign_in.h"

// CPU cost of the idle sign-in page at 1280 x 800 (the presentation panel
// shown), per second of wall time, in a real window: with the software scene
// graph, with Qt's default one, and with the one the program chooses at
// start-up. Each runs in a child process of its own (a process picks its
// scene graph once); without a display the child runs under xvfb-run.

namespace tandiq {
namespace {

constexpr int kSettleMs = 1500;   // past the first frame and the page's fade-in
constexpr int kMeasureMs = 5000;  // idle time measured

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The child: shows the root view (the sign-in page), lets it settle, then
// prints the CPU seconds used per wall second while it sits idle, the frames
// rendered meanwhile, and 1 when it drew with the software scene graph.
int measureIdle(bool programChoice) {
    if (programChoice) {
        runner::applySceneGraphChoice();
    }
    ServiceLocator locator;
    registerScreens(locator,
                    ScreensModule{.readResumeName = {}, .registerPages = registerFeaturePages});
    locator.registerSingleton<AuthCubit>(
        testing::FakeSignIn::holderOver(std::make_shared<testing::FakeSignIn>()));
    QQmlEngine engine;
    installScreens(engine, locator);
    QString error;
    const std::unique_ptr<RootView> view = RootView::create(engine, error);
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QQuickWindow* window = view->window();
    window->resize(1280, 800);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    runEventLoopFor(kSettleMs);

    frames = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    runEventLoopFor(kMeasureMs);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const bool software =
        window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("%f %f %d\n", cpu / seconds, frames / seconds, software ? 1 : 0);
    return 0;
}

struct IdleFigures {
    double cpuPerSecond = -1;
    double framesPerSecond = -1;
    double software = -1;
};

// `scene` is "software", "qt_default" or "program" (the program's own choice).
IdleFigures runChild(const QString& scene) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TANDIQ_IDLE_CHILD"), scene);
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments;
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QMLSCENE_DEVICE"));
    env.remove(QStringLiteral("QSG_RHI_BACKEND"));
    if (scene == QStringLiteral("software")) {
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    // A real window on a display: every frame is drawn and sent to the
    // window system, as the user's program does.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!env.contains(QStringLiteral("DISPLAY"))) {
        arguments << QStringLiteral("-a") << QStringLiteral("-s")
                  << QStringLiteral("-screen 0 1280x800x24") << program;
        program = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    }
    child.setProcessEnvironment(env);
    child.start(program, arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s", child.readAllStandardError().constData());
        return {};
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3) {
        return {};
    }
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble()};
}

void BM_IdleSignInPage(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        const IdleFigures figures = runChild(QString::fromLatin1(scene));
        if (figures.cpuPerSecond < 0) {
            state.SkipWithError("the idle child failed");
            return;
        }
        state.SetIterationTime(figures.cpuPerSecond);
        state.counters["cpu_percent_of_a_core"] = figures.cpuPerSecond * 100;
        state.counters["frames_per_second"] = figures.framesPerSecond;
        state.counters["software_scene_graph"] = figures.software;
    }
}
// The iteration time is the CPU seconds used per idle wall second.
BENCHMARK_CAPTURE(BM_IdleSignInPage, software, "software")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_IdleSignInPage, qt_default, "qt_default")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_IdleSignInPage, program_choice, "program")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace tandiq

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TANDIQ_IDLE_CHILD")) {
        QGuiApplication app(argc, argv);
        return tandiq::measureIdle(qEnvironmentVariable("TANDIQ_IDLE_CHILD") ==
                                   QStringLiteral("program"));
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
