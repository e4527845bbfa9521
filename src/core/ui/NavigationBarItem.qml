pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import QtQuick.Templates as T
import Tandiq.Style

// One destination of the navigation bar: an icon over its label; the
// selected one sits on a white indicator at 12 %.
T.AbstractButton {
    id: item

    property string iconName
    property string label
    property bool selected: false

    hoverEnabled: true

    contentItem: Column {
        spacing: 4
        topPadding: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 30
            radius: height / 2
            color: item.selected ? AppTheme.selectionIndicator
                 : item.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"

            Icon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: item.iconName
                color: item.selected ? AppTheme.text : AppTheme.muted
            }
            FocusRing { control: item; cornerRadius: parent.radius }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: item.width - 8
            horizontalAlignment: Text.AlignHCenter
            text: item.label
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 12
            font.bold: item.selected
            color: item.selected ? AppTheme.text : AppTheme.muted
            elide: Text.ElideRight
        }
    }
}
