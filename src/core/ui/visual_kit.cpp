#include "core/ui/visual_kit.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QResource>

#include "core/ui/enter_activates_buttons.h"
#include "core/ui/scroll_views_pass_on_wheel.h"

namespace tandiq {
namespace {

// Registers a face stored uncompressed in the resources from where the
// library maps it: adding it by its path would read a copy onto the heap.
void addFaceInPlace(const QString& path) {
    const QResource face(path);
    const QByteArray data =
        face.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()), face.size())
            : face.uncompressedData();
    QFontDatabase::addApplicationFontFromData(data);
}

}  // namespace

void registerTypeface() {
    static const bool registered = [] {
        for (const QString& face :
             {QStringLiteral(":/tandiq/fonts/AtkinsonHyperlegible-Regular.ttf"),
              QStringLiteral(":/tandiq/fonts/AtkinsonHyperlegible-Bold.ttf")}) {
            addFaceInPlace(face);
        }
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
    letScrollViewsPassOnTheWheel();
    engine.addImportPath(QString::fromLatin1(kQmlImportPath));
}

}  // namespace tandiq
