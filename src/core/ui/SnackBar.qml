pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The snack bar SnackBarHost shows: one message on the surface colour, as
// wide as the message up to `maxWidth`.
Rectangle {
    id: snack
    objectName: "snackBar"

    property string text
    property real maxWidth: 400
    // Above and below the message; the sides have the larger room of the
    // spacing scale.
    readonly property real verticalPadding: 14

    width: Math.min(maxWidth, label.implicitWidth + 2 * AppTheme.spacingL)
    height: label.implicitHeight + 2 * verticalPadding
    radius: AppTheme.snackRadius
    color: AppTheme.surface

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: snack.verticalPadding
        anchors.leftMargin: AppTheme.spacingL
        anchors.rightMargin: AppTheme.spacingL
        text: snack.text
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        color: AppTheme.text
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
