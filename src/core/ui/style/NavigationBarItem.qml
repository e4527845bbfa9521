pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// One destination of the navigation bar: an icon over its label; the
// selected one sits on a white indicator at 12 %.
T.AbstractButton {
    id: item

    property string iconName
    property string label
    property bool selected: false

    // The indicator's proportions and the room above it.
    readonly property real indicatorWidth: 56
    readonly property real indicatorHeight: 30
    readonly property real indicatorTopGap: 10

    hoverEnabled: true

    contentItem: Column {
        spacing: AppTheme.spacingXs
        topPadding: item.indicatorTopGap

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: item.indicatorWidth
            height: item.indicatorHeight
            radius: height / 2
            color: item.selected ? AppTheme.selectionIndicator
                 : item.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"

            Icon {
                anchors.centerIn: parent
                width: AppTheme.iconSize
                height: AppTheme.iconSize
                name: item.iconName
                color: item.selected ? AppTheme.text : AppTheme.muted
            }
            FocusRing { control: item; cornerRadius: parent.radius }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: item.width - 2 * AppTheme.spacingXs
            horizontalAlignment: Text.AlignHCenter
            text: item.label
            textFormat: Text.PlainText
            font.family: AppTheme.labelSmall.family
            font.pixelSize: AppTheme.labelSmall.pixelSize
            font.bold: item.selected
            color: item.selected ? AppTheme.text : AppTheme.muted
            elide: Text.ElideRight
        }
    }
}
