/*
 * Compares the app's history page with a bare QML list over the same database file, timing real
 * windows up to their swapped frames. main() sets up the platform, registers a plain and an app
 * variant for each measure, and runs them. Each iteration builds a new window and engine, starts
 * the clock, shows its list and waits until all rows are there; it then records that time or goes
 * on to scroll. The results gather in one map, from which the ratios are printed at the end. The
 * shared database is filled once on first use and must be closed while the application object
 * still exists.
 */
#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "core/di/service_locator.h"
#include "core/l10n/localization_scope.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/page_scope.h"
#include "core/ui/visual_kit.h"
#include "features/history/data/session_history_repository_impl.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/history_pages.h"
#include "features/history/presentation/session_detail_cubit.h"
#include "plain_session_list.h"
#include "support/drive_task.h"
#include "support/median.h"

// Statically linked QML plugins need these references; without them the linker may drop a plugin,
// and its QML import then fails. The macros belong outside any namespace.
Q_IMPORT_QML_PLUGIN(Tandiq_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_StylePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_L10nPlugin)

// The history list with 2,000 stored sessions beside the plainest way to show
// the same rows: plain SQLite read on the main thread into a minimal model
// under a ListView with a two-line delegate. Both run in one process, in the
// same window size, with the software scene graph:
//   first_frame  from the start of the query to the first frame showing rows;
//   scroll_frame the time from moving the list by one step to its next frame
//                (median of the steps; p90 as a counter).

namespace tandiq {
namespace {

constexpr int kSessions = 2000;
constexpr int kScrollSteps = 240;
constexpr double kScrollStep = 37;  // pixels per frame, not a multiple of a row
const QSize kWindowSize{1280, 800};

// The account database with the sessions, made once for the whole run.
struct Store {
    Store() {
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<InterviewSessionsCompanion> sessions;
        for (int i = 0; i < kSessions; ++i) {
            // Sessions start seven hours apart, going back from now. They last 10 to 59 minutes,
            // and every second one has a score, from 4.0 to 9.8.
            const QDateTime start = now.addSecs(-3600LL * 7 * i);
            InterviewSessionsCompanion row = InterviewSessionsCompanion::insert(start);
            row.endedAt = std::optional<QDateTime>(start.addSecs(600 + 60 * (i % 50)));
            if (i % 2 == 0) {
                row.coachScore = std::optional<double>(4.0 + (i % 60) / 10.0);
            }
            sessions.push_back(row);
        }
        bench::drive(db->batchInsert(db->interviewSessions(), sessions));
        std::vector<QaPairsCompanion> pairs;
        // Counts on the database numbering the sessions from 1 in the order they were inserted.
        // The id modulo 5 gives each session 0 to 4 pairs, 4,000 in all.
        for (qint64 id = 1; id <= kSessions; ++id) {
            for (int q = 0; q < id % 5; ++q) {
                pairs.push_back(QaPairsCompanion::insert(id, QStringLiteral("Question %1").arg(q),
                                                         QStringLiteral("Answer"), now));
            }
        }
        bench::drive(db->batchInsert(db->qaPairs(), pairs));
    }
    // Runs before the members are destroyed, so the file is closed before its folder is deleted.
    ~Store() { bench::drive(executor->close()); }

    // Finds the file by its ending, so it needs the inserts of the constructor to have created it.
    // The pattern does not match SQLite's side files, whose names go on after ".sqlite".
    QString file() const {
        const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.sqlite")});
        return QDir(folder.path()).filePath(files.value(0));
    }

    // The order of these members matters: each is built from the one before it, and all are ready
    // when the constructor's body runs.
    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(executor);
    std::shared_ptr<SessionHistoryRepositoryImpl> repository =
        std::make_shared<SessionHistoryRepositoryImpl>(db, nullptr);
};

// Made by main and closed there, while the application still runs.
std::unique_ptr<Store> theStore;

Store& store() {
    if (!theStore) {
        theStore = std::make_unique<Store>();
    }
    return *theStore;
}

// Runs the event loop until a frame is swapped while `ready` holds.
bool waitForFrame(QQuickWindow& window, const std::function<bool()>& ready) {
    QEventLoop loop;
    bool shown = false;
    // With the loop as its context, the handler runs on this thread even if a render thread emits
    // the signal.
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (ready()) {
            shown = true;
            loop.quit();
        } else {
            // An unchanged window draws no further frames by itself, so without this request
            // `ready` might not be asked again.
            window.update();
        }
    });
    // Gives up after 20 seconds; the function then returns false.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(connection);
    return shown;
}

// One screen in its own window and engine, made before the clock starts.
struct Screen {
    Screen() {
        installVisualKit(engine);
        LocalizationScope::install(engine);
        window.resize(kWindowSize);
        window.show();
        // Waits for one empty frame, so creating and first drawing the window stay out of the
        // measured times.
        waitForFrame(window, [] { return true; });
    }

    // The properties are passed at creation because QML refuses to create an object whose required
    // properties are unset. A component that fails to load or is not an item ends the program with
    // its error text.
    QQuickItem* show(QQmlComponent& component, const QVariantMap& properties) {
        object.reset(component.createWithInitialProperties(properties));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        // Puts the item into the window's scene, without which it is not drawn. Ownership stays
        // with `object`.
        item->setParentItem(window.contentItem());
        item->setSize(kWindowSize);
        return item;
    }

    // Destroyed in reverse order: the shown object first, then the window, and the engine they
    // depend on last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
};

// A missing list counts as empty.
int listCount(QQuickItem* list) {
    return list ? list->property("count").toInt() : 0;
}

// Scrolls `list` step by step and gives each step's time to its frame, in ms.
std::vector<double> scrollFrames(QQuickWindow& window, QQuickItem* list) {
    std::vector<double> times;
    const double end = list->property("contentHeight").toDouble() - list->height();
    double y = 0;
    for (int step = 0; step < kScrollSteps; ++step) {
        // Jumps back to the top when the next step would pass the end. In the plain list the rows
        // are 88 pixels apart, so 240 steps of 37 pixels cover 8,880 pixels, about 100 rows, and
        // new delegates keep coming into view.
        y = y + kScrollStep > end ? 0 : y + kScrollStep;
        QElapsedTimer timer;
        timer.start();
        // Sets the position directly, so no flick or animation adds frames of its own.
        list->setProperty("contentY", y);
        waitForFrame(window, [] { return true; });
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// Milliseconds per iteration under keys such as "scroll/ours"; printRatios() looks up the same
// keys.
std::map<std::string, std::vector<double>> figures;

void record(benchmark::State& state, const std::string& name, double ms) {
    // The benchmarks use manual time, which the library takes in seconds.
    state.SetIterationTime(ms / 1000);
    figures[name].push_back(ms);
}

void reportScroll(benchmark::State& state, const std::string& name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // Of the 240 sorted steps, entry 120 is the median and entry 216 the p90. The median stands
    // for the whole iteration, while the counter is overwritten by each iteration and ends up
    // showing the last one.
    const double median = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    record(state, name, median);
}

// The history page's holders over the benchmark's store.
void registerHistoryHolders(ServiceLocator& services) {
    auto repository = store().repository;
    // The factories hold the repository by shared pointer, so each holder they make works on the
    // same one.
    services.registerFactory<HistoryCubit>([repository](ServiceLocator&) {
        return HistoryCubit::create(std::make_shared<GetSessions>(repository),
                                    std::make_shared<DeleteSession>(repository));
    });
    services.registerFactory<SessionDetailCubit>([repository](ServiceLocator&) {
        return SessionDetailCubit::create(std::make_shared<GetSessionDetail>(repository),
                                          std::make_shared<SummarizeSession>(repository));
    });
}

// The history page: its holder reads the sessions through the database
// worker and the page shows them.
void historyPage(benchmark::State& state, bool scroll) {
    // Fills the database before the loop, outside the measured time.
    store();
    ServiceLocator services;
    registerHistoryHolders(services);
    PageRegistry registry;
    registerHistoryPages(registry, services);
    for (auto _ : state) {
        Screen screen;
        // The component is made before the timer starts, as in the plain list, so loading the QML
        // is not counted on either side.
        QQmlComponent component(&screen.engine,
                                QUrl(QStringLiteral("qrc:/tandiq/Tandiq/History/HistoryPage.qml")));
        QElapsedTimer timer;
        timer.start();
        // Inside the measured time, as the page's data comes through this scope.
        PageScope scope(
            PageMatch{QStringLiteral("HistoryPage"), QStringLiteral("/history"), {}, {}},
            registry.find(QStringLiteral("HistoryPage")));
        QQuickItem* page =
            screen.show(component, {{QStringLiteral("scope"), QVariant::fromValue(&scope)}});
        auto* list = page->findChild<QQuickItem*>(QStringLiteral("sessionList"));
        // The rows arrive from the worker some time after the page is created, so early frames may
        // show none. A frame counts only when the list is visible and complete.
        waitForFrame(screen.window,
                     [list] { return list->isVisible() && listCount(list) == kSessions; });
        const double firstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (scroll) {
            reportScroll(state, "scroll/ours", scrollFrames(screen.window, list));
        } else {
            record(state, "first_frame/ours", firstFrame);
        }
        // The page points to the scope, which is declared after the screen and so destroyed before
        // it; the page has to go first.
        screen.object.reset();
    }
}

// Rows of 76 pixels with gaps of 12 fill the 800-pixel window with about nine at a time.
const QByteArray kPlainListQml = R"(
import QtQuick
ListView {
    id: list
    required property var rows
    model: rows
    spacing: 12
    clip: true
    delegate: Rectangle {
        required property string title
        required property string subtitle
        width: ListView.view.width
        height: 76
        radius: 20
        color: "#1A2340"
        Column {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            Text { text: parent.parent.title; font.pixelSize: 17; font.bold: true; color: "white" }
            Text { text: parent.parent.subtitle; font.pixelSize: 15; color: "gray" }
        }
    }
}
)";

// The baseline: plain SQLite into a plain model under a plain ListView.
void plainList(benchmark::State& state, bool scroll) {
    const QString file = store().file();
    for (auto _ : state) {
        Screen screen;
        QQmlComponent component(&screen.engine);
        component.setData(kPlainListQml, QUrl(QStringLiteral("qrc:/bench/PlainList.qml")));
        QElapsedTimer timer;
        timer.start();
        // Reading the file is part of the measured time, like the app's own query.
        bench::PlainSessionList rows;
        rows.read(file);
        QQuickItem* list =
            screen.show(component, {{QStringLiteral("rows"), QVariant::fromValue(&rows)}});
        waitForFrame(screen.window, [list] { return listCount(list) == kSessions; });
        const double firstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (scroll) {
            reportScroll(state, "scroll/plain", scrollFrames(screen.window, list));
        } else {
            record(state, "first_frame/plain", firstFrame);
        }
        // The list uses `rows` as its model, and `rows` is destroyed before the screen, so the
        // list is dropped here.
        screen.object.reset();
    }
}

void printRatios() {
    for (const char* measure : {"first_frame", "scroll"}) {
        const auto ours = figures.find(std::string(measure) + "/ours");
        const auto plain = figures.find(std::string(measure) + "/plain");
        // A command-line filter can leave out one side, and then there is no ratio to print.
        if (ours == figures.end() || plain == figures.end()) {
            continue;
        }
        // The median over the iterations; for scrolling this is a median of the iterations'
        // medians.
        const double a = bench::median(ours->second);
        const double b = bench::median(plain->second);
        std::printf("%-12s history %.2f ms  plain %.2f ms  ratio %.2f (goal <= 1.5)\n", measure, a,
                    b, a / b);
    }
}

}  // namespace
}  // namespace tandiq

int main(int argc, char** argv) {
    // Set only when the user has not chosen a value, and before the application object, which
    // reads the platform when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    using tandiq::historyPage;
    using tandiq::plainList;
    // The lambdas copy `scroll`, since they run after this loop has ended. Scrolling gets 3
    // iterations instead of 9 because each one already times 240 frames.
    for (const bool scroll : {false, true}) {
        const char* measure = scroll ? "scroll_frame" : "first_frame";
        benchmark::RegisterBenchmark((std::string("history/") + measure + "/plain").c_str(),
                                     [scroll](benchmark::State& s) { plainList(s, scroll); })
            ->UseManualTime()
            ->Iterations(scroll ? 3 : 9)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("history/") + measure + "/ours").c_str(),
                                     [scroll](benchmark::State& s) { historyPage(s, scroll); })
            ->UseManualTime()
            ->Iterations(scroll ? 3 : 9)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tandiq::printRatios();
    // Closing the database runs an event loop, which needs `app`. Left to the end of the program,
    // this global would be destroyed after `app`.
    tandiq::theStore.reset();
    return 0;
}
