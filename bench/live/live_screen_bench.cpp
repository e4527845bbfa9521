// The live screen under software rendering, in one run:
// - frame time while an answer streams into the newest of 50 cards: from a
//   piece handed to the holder to the frame that shows it (goal p95: at most
//   16 ms), median and p95 over 200 pieces;
// - the heap the answer list with 200 cards takes against the same 200 texts
//   in a plain ListView of Text, both in the same window (goal: at most 1.5x):
//   what each list adds, and the process's whole heap with each shown. Both
//   lists make only the rows in view; a lit card is by far the costliest part
//   (a painted item), so only the newest card has one.
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <chrono>

#include "core/di/service_locator.h"
#include "core/di/service_scope.h"
#include "features/live_assist/live_fakes.h"
#include "features/live_assist/live_holder.h"
#include "support/event_loop_helpers.h"
#include "ui_support/quick_harness.h"

Q_IMPORT_QML_PLUGIN(Tandiq_LiveAssistPlugin)

namespace {

using namespace tandiq;
using Steady = std::chrono::steady_clock;

const QString kPiece =
    QStringLiteral("- **Point:** a streamed line of an answer, long enough to wrap\n");

// The live holder over fakes, listening, in a window showing the answers.
struct LiveScene {
    LiveScene() {
        cubit = test::liveHolderOver(repository, hotkeys, guard);
        locator.registerSingleton<LiveAssistCubit>(cubit);
        ServiceScope::install(quick.engine(), locator);
        InterviewPrep prep;
        prep.noJobDescription = true;
        cubit->updatePrep(prep);
        cubit->start();
        test::processPostedEvents();
        repository->listening().add(Result<ListenEvent>(ListeningReady{}));
        test::processPostedEvents();
    }
    // Opens `count` cards, each answered in full but the newest.
    void openCards(int count) {
        for (int card = 0; card < count; ++card) {
            cubit->answer(QStringLiteral("Question %1: how would you design it?").arg(card));
            test::processPostedEvents();
            auto& reply = repository->answers.back().reply;
            reply.add(Result<QString>(QStringLiteral("Skills: Go, SQL\n") + kPiece + kPiece));
            if (card + 1 < count) {
                reply.close();
            }
            test::processPostedEvents();
        }
    }

    std::shared_ptr<test::FakeLiveRepository> repository =
        std::make_shared<test::FakeLiveRepository>();
    std::shared_ptr<test::FakeHotkeys> hotkeys = std::make_shared<test::FakeHotkeys>();
    std::shared_ptr<test::CountingGuard> guard = std::make_shared<test::CountingGuard>();
    std::shared_ptr<LiveAssistCubit> cubit;
    ServiceLocator locator;
    testing::QuickHarness quick;
};

// Waits for the window's next frame; false after two seconds without one.
bool nextFrame(QQuickWindow* window) {
    int swapped = 0;
    auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++swapped; });
    const auto start = Steady::now();
    while (swapped == 0 && Steady::now() - start < std::chrono::seconds(2)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QObject::disconnect(connection);
    return swapped > 0;
}

// The heap in use, which (unlike the resident size) goes down again when a
// scene is freed.
double heapMb() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void BM_FrameWhileAnswerStreamsInto50Cards(benchmark::State& state) {
    LiveScene scene;
    scene.openCards(50);
    QQuickItem* root = scene.quick.load(
        "import QtQuick\nimport Tandiq.LiveAssist\nLiveAnswers { anchors.fill: parent }",
        {1280, 800});
    if (!root) {
        state.SkipWithError(scene.quick.lastErrors().toStdString().c_str());
        return;
    }
    nextFrame(scene.quick.window());
    std::vector<double> frames;
    for (auto _ : state) {
        for (int piece = 0; piece < 200; ++piece) {
            const auto start = Steady::now();
            scene.repository->answers.back().reply.add(Result<QString>(QStringLiteral("word ")));
            if (!nextFrame(scene.quick.window())) {
                state.SkipWithError("no frame after a piece");
                return;
            }
            frames.push_back(
                std::chrono::duration<double, std::milli>(Steady::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
}
BENCHMARK(BM_FrameWhileAnswerStreamsInto50Cards)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap a scene adds once shown and drawn, over an empty scene; and the
// whole heap in use with it.
struct SceneHeap {
    double addedMb = 0;
    double totalMb = 0;
};
SceneHeap sceneHeap(LiveScene& scene, const QByteArray& qml) {
    scene.quick.load("import QtQuick\nItem {}", {1280, 800});
    nextFrame(scene.quick.window());
    const double before = heapMb();
    if (!scene.quick.load(qml, {1280, 800})) {
        return {-1, -1};
    }
    nextFrame(scene.quick.window());
    const double after = heapMb();
    return {after - before, after};
}

void BM_Memory200CardsAgainst200Texts(benchmark::State& state) {
    LiveScene scene;
    scene.openCards(200);
    QStringList answers;
    for (const QaItem& card : scene.cubit->state().items) {
        answers.push_back(card.question + QStringLiteral("\n") + card.answer);
    }
    scene.quick.engine().rootContext()->setContextProperty(QStringLiteral("answerTexts"), answers);
    const QByteArray plain =
        "import QtQuick\nListView { anchors.fill: parent; model: answerTexts; "
        "delegate: Text { required property string modelData; width: ListView.view.width; "
        "wrapMode: Text.Wrap; font.pixelSize: 15; text: modelData } }";
    const QByteArray cards =
        "import QtQuick\nimport Tandiq.LiveAssist\nLiveAnswers { anchors.fill: parent }";
    // Both kinds once first, so that neither pays for the fonts and the
    // types' first load.
    sceneHeap(scene, plain);
    sceneHeap(scene, cards);
    SceneHeap texts;
    SceneHeap answerCards;
    for (auto _ : state) {
        texts = sceneHeap(scene, plain);
        answerCards = sceneHeap(scene, cards);
    }
    // The list's own heap, and the process's heap with each list shown.
    state.counters["texts_added_mb"] = texts.addedMb;
    state.counters["cards_added_mb"] = answerCards.addedMb;
    state.counters["added_ratio"] = texts.addedMb > 0 ? answerCards.addedMb / texts.addedMb : 0;
    state.counters["texts_heap_mb"] = texts.totalMb;
    state.counters["cards_heap_mb"] = answerCards.totalMb;
    state.counters["heap_ratio"] = texts.totalMb > 0 ? answerCards.totalMb / texts.totalMb : 0;
}
BENCHMARK(BM_Memory200CardsAgainst200Texts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
