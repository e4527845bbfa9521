#include "core/ui/visual_kit.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>

#include "core/ui/enter_activates_buttons.h"

namespace tandiq {

void registerTypeface() {
    static const bool registered = [] {
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/tandiq/fonts/AtkinsonHyperlegible-Regular.ttf"));
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/tandiq/fonts/AtkinsonHyperlegible-Bold.ttf"));
        QFont font(QStringLiteral("Atkinson Hyperlegible"));
        font.setPixelSize(15);
        QGuiApplication::setFont(font);
        // Code asks for the generic monospaced family; where a system has no
        // such alias (Windows, macOS), these faces stand in, in this order.
        QFont::insertSubstitutions(
            QStringLiteral("monospace"),
            {QStringLiteral("Consolas"), QStringLiteral("Menlo"), QStringLiteral("Roboto Mono")});
        return true;
    }();
    Q_UNUSED(registered);
}

void installVisualKit(QQmlEngine& engine, TypefaceTiming typeface) {
    if (typeface == TypefaceTiming::now) {
        registerTypeface();
    }
    // The style is chosen once per process, before the first engine loads
    // QML that imports the controls. Qt's variable for it is read when
    // QtQuick.Controls first loads, which keeps the controls library out of
    // the start-up until a screen shows a control; set here, it wins over a
    // value from outside, as QQuickStyle::setStyle would.
    static const bool styled = [] {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Tandiq.Style");
        return true;
    }();
    Q_UNUSED(styled);
    EnterActivatesButtons::install();
    engine.addImportPath(QString::fromLatin1(kQmlImportPath));
}

}  // namespace tandiq
