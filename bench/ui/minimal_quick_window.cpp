#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

#include "startup_probe.h"

// The baseline of the start-up benchmark: the smallest Qt Quick program with
// a window of the root view's size, built with the same Qt.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Window {
            width: 1280
            height: 800
            visible: true
            color: "#0A1024"
            Text { anchors.centerIn: parent; text: "Tandiq AI"; color: "white" }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        return 1;
    }
    tandiq::bench::reportStartup(*window, [] { return true; });
    return QGuiApplication::exec();
}
