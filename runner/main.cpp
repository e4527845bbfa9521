#include <QDebug>
#include <QGuiApplication>

#include "engine/host/engine.h"
#include "loopcatch/native/common/loopcatch_plugin_c_api.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // These two entries name the per-user data folder (roaming application data,
    // then the company entry, then the product entry): changing either moves it.
    QGuiApplication::setOrganizationName(QStringLiteral("Tandiq"));
    QGuiApplication::setApplicationName(QStringLiteral("velvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tandiq AI"));
    QGuiApplication::setApplicationVersion(QStringLiteral("0.1.4+5"));

    tandiq::host::Engine engine(QGuiApplication::arguments().mid(1));
    LoopcatchPluginCApiRegisterWithRegistrar(engine.registrarFor("LoopcatchPluginCApi"));
    if (!engine.startApplication()) {
        qCritical().noquote() << engine.errorString();
        return 1;
    }
    return QGuiApplication::exec();
}
