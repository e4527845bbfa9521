pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// The filled button (amber, dark text); `flat` makes it a text button.
T.Button {
    id: control

    // A kit icon drawn before the text; none when empty.
    property string iconName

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

    // The room the icon takes before the text (none without an icon).
    readonly property real iconRoom: iconName.length > 0 ? AppTheme.smallIconSize + 2 + AppTheme.spacingS : 0
    readonly property color labelColor: flat
        ? (enabled ? AppTheme.accent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))
        : (enabled ? AppTheme.textOnAccent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))

    TextMetrics {
        id: labelMetrics
        font: control.font
        text: control.text
    }

    contentItem: Item {
        // From the text's own width, not the elided one: the button's width
        // follows from this.
        implicitWidth: control.iconRoom + Math.ceil(labelMetrics.advanceWidth)
        implicitHeight: Math.ceil(labelMetrics.height)

        Row {
            anchors.centerIn: parent
            spacing: AppTheme.spacingS
            Icon {
                visible: control.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? AppTheme.smallIconSize + 2 : 0
                height: width
                name: control.iconName
                color: control.labelColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, control.availableWidth - control.iconRoom)
                text: control.text
                font: control.font
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: control.labelColor
            }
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
