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
    // Above and below the message; the sides have the larger room of the
    // spacing scale.
    readonly property real verticalPadding: 14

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
        anchors.bottomMargin: AppTheme.spacingXl
        width: Math.min(parent.width - 2 * AppTheme.spacingL, label.implicitWidth + 2 * AppTheme.spacingL)
        height: label.implicitHeight + 2 * host.verticalPadding
        radius: AppTheme.snackRadius
        color: AppTheme.surface

        Text {
            id: label
            anchors.fill: parent
            anchors.margins: host.verticalPadding
            anchors.leftMargin: AppTheme.spacingL
            anchors.rightMargin: AppTheme.spacingL
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.text
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }
}
