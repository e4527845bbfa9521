pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A floating snack bar near the bottom of the window that goes away by
// itself after a few seconds. The bar is made when it is first shown, so a
// window that has shown none lays out no text for it (the application's
// first frame needs no fonts).
Item {
    id: host

    property int displayMillis: 4000
    readonly property bool showing: current.shown
    readonly property string text: current.text

    anchors.fill: parent

    QtObject {
        id: current
        property bool shown: false
        property string text: ""
    }

    Connections {
        target: SnackBars
        function onShowRequested(text) {
            Typeface.ensureRegistered();
            current.text = text;
            current.shown = true;
            bar.active = true;
            hideTimer.restart();
        }
        function onHideRequested() {
            hideTimer.stop();
            current.shown = false;
        }
    }

    Timer {
        id: hideTimer
        interval: host.displayMillis
        onTriggered: current.shown = false
    }

    Loader {
        id: bar
        active: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24

        sourceComponent: Rectangle {
            objectName: "snackBar"
            visible: current.shown
            width: Math.min(host.width - 32, label.implicitWidth + 32)
            height: label.implicitHeight + 28
            radius: AppTheme.snackRadius
            color: AppTheme.surface

            Text {
                id: label
                anchors.fill: parent
                anchors.margins: 14
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                text: current.text
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                color: AppTheme.text
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
