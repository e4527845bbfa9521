pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// The outlined button: faint fill, main-colour text, stadium shape with a
// hairline side.
T.Button {
    id: control

    // The smallest width of the button's shape.
    readonly property real minWidth: 64

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 14
    bottomPadding: 14
    font: AppTheme.labelLarge
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.enabled ? AppTheme.text : AppTheme.muted
    }

    background: Rectangle {
        implicitWidth: control.minWidth
        implicitHeight: AppTheme.controlHeight
        radius: height / 2
        color: control.down ? Qt.rgba(1, 1, 1, 0.12) : control.hovered ? Qt.rgba(1, 1, 1, 0.08) : AppTheme.outlinedButtonFill
        border.width: AppTheme.hairline
        border.color: AppTheme.outline
        FocusRing { control: control; cornerRadius: parent.radius }
    }
}
