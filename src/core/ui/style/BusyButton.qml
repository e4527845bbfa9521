pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The filled button of a request: while `busy` a spinner stands in place of
// its text, and the button keeps its size.
Button {
    id: control

    property bool busy: false

    // Tall enough for the text and for the spinner alike.
    readonly property real contentMinHeight: 20

    contentItem: Item {
        implicitHeight: control.contentMinHeight
        Text {
            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.enabled ? AppTheme.textOnAccent
                                   : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38)
        }
        BusyIndicator {
            objectName: "busySpinner"
            anchors.centerIn: parent
            visible: control.busy
            running: control.busy
        }
    }
}
