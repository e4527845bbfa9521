pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// One item of the sidebar's navigation: icon and, with labels, its label.
// The selected item has the main text colour, a bold label, a faint
// background and an accent bar on its left edge; without labels, hovering
// shows the label.
T.AbstractButton {
    id: item

    property string iconName
    property string label
    property bool selected: false
    property bool showLabel: true

    // The item's own proportions: its corners, the accent bar, the room
    // before the icon and after the label.
    readonly property real cornerRadius: 10
    readonly property real barWidth: 3
    readonly property real barInset: 8
    readonly property real leadingInset: 14
    readonly property real trailingInset: 8

    implicitHeight: AppTheme.navigationItemHeight
    hoverEnabled: true

    T.ToolTip.visible: !showLabel && hovered
    T.ToolTip.text: label

    background: Rectangle {
        radius: item.cornerRadius
        color: item.selected ? Qt.rgba(1, 1, 1, 0.07) : item.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
        Rectangle {
            objectName: "selectionBar"
            visible: item.selected
            width: item.barWidth
            height: parent.height - 2 * item.barInset
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            color: AppTheme.accent
        }
        FocusRing { control: item; cornerRadius: parent.radius }
    }

    contentItem: Item {
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: item.showLabel ? item.leadingInset : (parent.width - width) / 2
            spacing: AppTheme.spacingM
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                width: AppTheme.iconSize
                height: AppTheme.iconSize
                name: item.iconName
                color: item.selected ? AppTheme.text : AppTheme.muted
            }
            Text {
                visible: item.showLabel
                anchors.verticalCenter: parent.verticalCenter
                width: item.width - item.leadingInset - AppTheme.iconSize - parent.spacing - item.trailingInset
                text: item.label
                textFormat: Text.PlainText
                font: item.selected ? AppTheme.labelLarge : AppTheme.bodyMedium
                color: item.selected ? AppTheme.text : AppTheme.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
