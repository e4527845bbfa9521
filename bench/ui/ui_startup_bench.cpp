#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/root/screens.h"
#include "features/auth/presentation/auth_view_model.h"
#include "ui_support/fake_auth_cubit.h"

namespace tandiq {
namespace {

// One start: a new locator and engine, the root view created, and the time
// until its window has rendered its first frame. Returns milliseconds, or a
// negative value when no frame came within ten seconds.
double startOnce() {
    QElapsedTimer clock;
    clock.start();
    ServiceLocator locator;
    registerScreens(locator);
    locator.registerSingleton<AuthPort>(AuthPort::of(testing::FakeAuthCubit::create()));
    auto engine = std::make_unique<QQmlEngine>();
    installScreens(*engine, locator);
    QQmlComponent component(engine.get(), kRootQmlUrl);
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        return -1;
    }
    QEventLoop loop;
    bool framed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        framed = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!framed) {
        loop.exec();
    }
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    root.reset();
    engine.reset();
    return framed ? elapsed : -1;
}

void BM_RootViewFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = startOnce();
        if (ms < 0) {
            state.SkipWithError("the root view rendered no frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
// Each repetition is one start; the median of the repetitions is the figure.
BENCHMARK(BM_RootViewFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

}  // namespace
}  // namespace tandiq

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
