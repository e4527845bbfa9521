pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A list tile: an optional icon (the kit's icon named by `icon.name`),
// muted, before main-colour text.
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
    icon.width: AppTheme.iconSize
    icon.height: AppTheme.iconSize

    readonly property bool hasIcon: icon.name.length > 0

    contentItem: Row {
        spacing: control.spacing

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.hasIcon
            width: control.icon.width
            height: control.icon.height
            name: control.icon.name
            color: control.icon.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (control.hasIcon ? control.icon.width + control.spacing : 0)
            text: control.text
            font: control.font
            textFormat: Text.PlainText
            color: AppTheme.text
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        implicitHeight: 48
        color: control.down ? Qt.rgba(1, 1, 1, 0.12) : control.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        // Inside the tile's edge: lists clip what lies outside their rows.
        FocusRing { control: control; anchors.margins: 0 }
    }
}
