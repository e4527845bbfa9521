#include <QDebug>
#include <QGuiApplication>
#include <QThreadPool>

#include "engine/host/engine.h"
#include "loopcatch/native/common/loopcatch_plugin_c_api.h"
#include "runner/main_window.h"
#include "runner/scene_graph_choice.h"

#ifdef Q_OS_WIN
#include <objbase.h>

#include "runner/theme_follower.h"
#include "runner/windows/console.h"
#endif

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    tandiq::runner::AttachConsoleForOutput();
    // The main thread is a single-threaded apartment: the plug-in's speech
    // voice lives on it. A failure leaves COM to each caller.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    QGuiApplication app(argc, argv);
    // Qt's raster painter splits each large fill over the shared thread pool,
    // which otherwise grows to a thread per core; every thread keeps its stack
    // and a heap of its own while it lives. Two share the program's few large
    // pictures about as fast.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    // These two entries name the per-user data folder (roaming application data,
    // then the company entry, then the product entry): changing either moves it.
    QGuiApplication::setOrganizationName(QStringLiteral("Tandiq"));
    QGuiApplication::setApplicationName(QStringLiteral("velvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tandiq AI"));
    QGuiApplication::setApplicationVersion(QStringLiteral("0.1.4+5"));
    // The name a desktop entry would have; Wayland shells find the icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tandiq"));

    // Fixed for the process before its first window.
    tandiq::runner::applySceneGraphChoice();
    tandiq::runner::MainWindow window;
    // Every other window of the program (the start-up failure window) shows
    // the same icon.
    QGuiApplication::setWindowIcon(window.icon());
#ifdef Q_OS_WIN
    tandiq::runner::ThemeFollower theme(window);
    app.installNativeEventFilter(&theme);
#endif
    tandiq::host::Engine engine(QGuiApplication::arguments().mid(1));
    // Registered before the application's entry is posted, so no channel call
    // of the application can arrive before the plug-in answers it.
    LoopcatchPluginCApiRegisterWithRegistrar(engine.registrarFor("LoopcatchPluginCApi"));
    if (!engine.startApplication()) {
        qCritical().noquote() << engine.errorString();
        return 1;
    }
    const int code = QGuiApplication::exec();
#ifdef Q_OS_WIN
    CoUninitialize();
#endif
    return code;
}
