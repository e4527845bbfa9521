pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// A compact stadium-shaped chip on the raised fill. With `removable` it ends
// in a small close mark whose tooltip is `removeToolTip`; a non-empty
// `toolTip` shows when hovering the chip.
Rectangle {
    id: chip

    property string text
    property string toolTip
    property bool removable: false
    property string removeToolTip
    signal removeClicked()

    // The room on each side of the chip's row, and the close mark's size and
    // the size of its cross.
    readonly property real sidePadding: 10
    readonly property real closeMarkSize: 20
    readonly property real closeIconSize: 14

    implicitWidth: row.implicitWidth + 2 * sidePadding
    implicitHeight: AppTheme.chipHeight
    radius: height / 2
    color: AppTheme.raisedFill
    border.width: AppTheme.hairline
    border.color: AppTheme.outline

    HoverHandler {
        id: hover
    }

    T.ToolTip.visible: hover.hovered && chip.toolTip.length > 0 && !closeMark.hovered
    T.ToolTip.text: chip.toolTip

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: chip.sidePadding
        spacing: AppTheme.spacingXs

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.text
        }

        ToolButton {
            id: closeMark
            objectName: "chipRemove"
            visible: chip.removable
            anchors.verticalCenter: parent.verticalCenter
            padding: AppTheme.spacingXxs
            implicitWidth: chip.closeMarkSize
            implicitHeight: chip.closeMarkSize
            background: Rectangle {
                radius: width / 2
                color: closeMark.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                FocusRing { control: closeMark; cornerRadius: parent.radius }
            }
            contentItem: Icon {
                name: "close"
                color: AppTheme.muted
                implicitWidth: chip.closeIconSize
                implicitHeight: chip.closeIconSize
            }
            T.ToolTip.visible: hovered && chip.removeToolTip.length > 0
            T.ToolTip.text: chip.removeToolTip
            onClicked: chip.removeClicked()
        }
    }
}
