pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import QtQuick.Controls
import Tandiq.Style

// A round button showing one of the kit's icons, with an optional tooltip.
ToolButton {
    id: button

    property string iconName
    property color iconColor: AppTheme.muted
    property string toolTip
    property real iconSize: 22

    contentItem: Icon {
        name: button.iconName
        color: button.enabled ? button.iconColor : Qt.rgba(button.iconColor.r, button.iconColor.g, button.iconColor.b, 0.4)
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
    }

    ToolTip.visible: hovered && toolTip.length > 0
    ToolTip.text: toolTip
}
