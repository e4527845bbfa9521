pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tandiq.Style
import Tandiq.Ui

// One navigation item: icon and, with labels, its label. The selected item
// has the main text colour, a bold label, a faint background and an accent
// bar on its left edge; without labels, hovering shows the label.
T.AbstractButton {
    id: item

    property string iconName
    property string label
    property bool selected: false
    property bool showLabel: true

    implicitHeight: 44
    hoverEnabled: true

    ToolTip.visible: !showLabel && hovered
    ToolTip.text: label

    background: Rectangle {
        radius: 10
        color: item.selected ? Qt.rgba(1, 1, 1, 0.07) : item.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
        Rectangle {
            objectName: "selectionBar"
            visible: item.selected
            width: 3
            height: parent.height - 16
            anchors.verticalCenter: parent.verticalCenter
            radius: 1.5
            color: AppTheme.accent
        }
        FocusRing { control: item; cornerRadius: parent.radius }
    }

    contentItem: Item {
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: item.showLabel ? 14 : (parent.width - width) / 2
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                name: item.iconName
                color: item.selected ? AppTheme.text : AppTheme.muted
            }
            Text {
                visible: item.showLabel
                anchors.verticalCenter: parent.verticalCenter
                width: item.width - 14 - 22 - 12 - 8
                text: item.label
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                font.bold: item.selected
                color: item.selected ? AppTheme.text : AppTheme.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
