pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import QtQuick.Controls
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

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: AppTheme.raisedFill
    border.width: 1
    border.color: AppTheme.outline

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered && chip.toolTip.length > 0 && !closeMark.hovered
    ToolTip.text: chip.toolTip

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 4

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
            color: AppTheme.text
        }

        ToolButton {
            id: closeMark
            objectName: "chipRemove"
            visible: chip.removable
            anchors.verticalCenter: parent.verticalCenter
            padding: 2
            implicitWidth: 20
            implicitHeight: 20
            background: Rectangle {
                radius: width / 2
                color: closeMark.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                FocusRing { control: closeMark; cornerRadius: parent.radius }
            }
            contentItem: Icon { name: "close"; color: AppTheme.muted; implicitWidth: 14; implicitHeight: 14 }
            ToolTip.visible: hovered && chip.removeToolTip.length > 0
            ToolTip.text: chip.removeToolTip
            onClicked: chip.removeClicked()
        }
    }
}
