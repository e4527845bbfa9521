pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// A round button showing one of the kit's icons, with an optional tooltip.
ToolButton {
    id: button

    property string iconName
    property color iconColor: AppTheme.muted
    property string toolTip
    property real iconSize: AppTheme.iconSize

    contentItem: Icon {
        name: button.iconName
        color: button.enabled ? button.iconColor : Qt.rgba(button.iconColor.r, button.iconColor.g, button.iconColor.b, 0.4)
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
    }

    T.ToolTip.visible: hovered && toolTip.length > 0
    T.ToolTip.text: toolTip
}
