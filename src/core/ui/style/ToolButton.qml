pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A round icon button; the icon comes as contentItem from the user of it.
T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    hoverEnabled: true
    font: AppTheme.labelLarge

    background: Rectangle {
        implicitWidth: AppTheme.controlHeight
        implicitHeight: AppTheme.controlHeight
        radius: width / 2
        color: control.down ? Qt.rgba(1, 1, 1, 0.16) : control.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        FocusRing { control: control; cornerRadius: parent.radius }
    }
}
