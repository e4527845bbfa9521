pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Root
import Tandiq.Style

// The root view: the model gate around the application, filling the main
// window over the backdrop colour.
Rectangle {
    id: main
    objectName: "mainView"
    anchors.fill: parent
    color: AppTheme.backdrop

    ModelGate {
        anchors.fill: parent
        App {
            anchors.fill: parent
        }
    }
}
