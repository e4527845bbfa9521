pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.Switch {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 12
    font: AppTheme.bodyMedium
    hoverEnabled: true

    indicator: Rectangle {
        x: control.text ? (control.mirrored ? control.leftPadding : control.width - width - control.rightPadding) : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 48
        implicitHeight: 28
        radius: height / 2
        color: control.checked ? AppTheme.accent : AppTheme.raisedFill
        border.width: AppTheme.hairline
        border.color: AppTheme.outline
        opacity: control.enabled ? 1 : 0.4

        Rectangle {
            x: control.checked ? parent.width - width - 4 : 4
            anchors.verticalCenter: parent.verticalCenter
            width: control.checked ? 20 : 16
            height: width
            radius: width / 2
            color: control.checked ? AppTheme.textOnAccent : AppTheme.muted
            Behavior on x { NumberAnimation { duration: 120 } }
        }
        FocusRing { control: control; cornerRadius: parent.radius }
    }

    contentItem: Text {
        rightPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppTheme.text : AppTheme.muted
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
