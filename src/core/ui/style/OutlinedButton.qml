pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// The outlined button: faint fill, main-colour text, stadium shape with a
// hairline side.
T.Button {
    id: control

    // A kit icon drawn before the text; none when empty.
    property string iconName
    // The colour of the text and of the icon.
    readonly property color contentColor: control.enabled ? AppTheme.text : AppTheme.muted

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

    // The icon sits in the text's left padding, right before the centred
    // text.
    contentItem: Text {
        leftPadding: control.iconName.length > 0 ? AppTheme.smallIconSize + 2 + AppTheme.spacingS : 0
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.contentColor

        Icon {
            visible: control.iconName.length > 0
            x: Math.max(0, (parent.width - parent.leftPadding - parent.contentWidth) / 2)
            anchors.verticalCenter: parent.verticalCenter
            width: AppTheme.smallIconSize + 2
            height: width
            name: control.iconName
            color: control.contentColor
        }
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
