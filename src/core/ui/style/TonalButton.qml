pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// The tonal button: a quieter action than the filled one, its stadium shape
// filled with a tint of the accent and its text in the accent.
T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10
    font: AppTheme.labelLarge
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.enabled ? AppTheme.accent : AppTheme.muted
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: AppTheme.controlHeight
        radius: height / 2
        color: !control.enabled ? AppTheme.whiteTint06
               : control.down ? AppTheme.accentTint35
               : control.hovered ? AppTheme.accentTint16 : AppTheme.accentTint14
        FocusRing { control: control; cornerRadius: parent.radius }
    }
}
