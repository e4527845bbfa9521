pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A list tile: muted icon, main-colour text.
T.ItemDelegate {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 16
    rightPadding: 16
    spacing: 16
    font: AppTheme.bodyLarge
    hoverEnabled: true
    icon.color: AppTheme.muted

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: AppTheme.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 48
        color: control.down ? Qt.rgba(1, 1, 1, 0.12) : control.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        // Inside the tile's edge: lists clip what lies outside their rows.
        FocusRing { control: control; anchors.margins: 0 }
    }
}
