pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font: AppTheme.bodyMedium
    hoverEnabled: true

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: AppTheme.checkBoxRadius
        color: control.checked ? AppTheme.accent : "transparent"
        border.width: control.checked ? 0 : 1.5
        border.color: AppTheme.muted
        opacity: control.enabled ? 1 : 0.4

        Text {
            anchors.centerIn: parent
            visible: control.checked
            text: "\u2713"
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: AppTheme.textOnAccent
        }
        FocusRing { control: control; cornerRadius: parent.radius }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppTheme.text : AppTheme.muted
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
