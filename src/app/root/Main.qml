import QtQuick
import Tandiq.L10n
import Tandiq.Root
import Tandiq.Style

// The main window: 1280 x 800 logical pixels, titled from the message table,
// showing the model gate around the application root.
Window {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    visible: true
    color: AppTheme.backdrop
    title: AppLocalizations.appTitle

    ModelGate {
        anchors.fill: parent
        App {
            anchors.fill: parent
        }
    }
}
