pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A floating snack bar near the bottom of the window that goes away by
// itself after a few seconds.
Item {
    id: host

    property int displayMillis: 4000
    readonly property bool showing: bar.visible
    readonly property string text: label.text

    anchors.fill: parent

    Connections {
        target: SnackBars
        function onShowRequested(text) {
            label.text = text;
            bar.visible = true;
            hideTimer.restart();
        }
        function onHideRequested() {
            hideTimer.stop();
            bar.visible = false;
        }
    }

    Timer {
        id: hideTimer
        interval: host.displayMillis
        onTriggered: bar.visible = false
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, label.implicitWidth + 32)
        height: label.implicitHeight + 28
        radius: AppTheme.snackRadius
        color: AppTheme.surface

        Text {
            id: label
            anchors.fill: parent
            anchors.margins: 14
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
            color: AppTheme.text
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }
}
