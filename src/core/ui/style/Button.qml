pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// The filled button (amber, dark text); `flat` makes it a text button.
T.Button {
    id: control

    // A kit icon drawn before the text; none when empty.
    property string iconName
    // The colour of the text and of the icon.
    readonly property color contentColor: control.flat
           ? (control.enabled ? AppTheme.accent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))
           : (control.enabled ? AppTheme.textOnAccent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: flat ? 12 : 24
    rightPadding: flat ? 12 : 24
    topPadding: 10
    bottomPadding: 10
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
        implicitWidth: 64
        implicitHeight: AppTheme.controlHeight
        radius: control.flat ? AppTheme.textButtonRadius : height / 2
        color: control.flat
               ? (control.down ? Qt.rgba(1, 0.71, 0.28, 0.16) : control.hovered ? Qt.rgba(1, 0.71, 0.28, 0.08) : "transparent")
               : (!control.enabled ? Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.12)
                  : control.down ? Qt.darker(AppTheme.accent, 1.15)
                  : control.hovered ? Qt.lighter(AppTheme.accent, 1.06) : AppTheme.accent)
        FocusRing { control: control; cornerRadius: parent.radius }
    }
}
