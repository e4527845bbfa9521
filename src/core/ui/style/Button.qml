pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// The filled button (amber, dark text); `flat` makes it a text button.
T.Button {
    id: control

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

    // An icon of the kit before the text; while `iconBusy` a small spinner
    // stands in its place.
    property string iconName
    property bool iconBusy: false

    readonly property color labelColor: flat
        ? (enabled ? AppTheme.accent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))
        : (enabled ? AppTheme.textOnAccent : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38))

    // No ids inside: contentItem is deferred.
    readonly property bool hasIcon: iconName.length > 0
    readonly property real iconRoom: hasIcon ? AppTheme.smallIconSize + 2 + AppTheme.spacingS : 0

    contentItem: Item {
        // The icon's room and the text's own width (not the row's, whose
        // text is cut to this item's width).
        implicitWidth: control.iconRoom + children[0].children[1].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: AppTheme.spacingS

            Item {
                visible: control.hasIcon
                anchors.verticalCenter: parent.verticalCenter
                width: AppTheme.smallIconSize + 2
                height: width
                Icon {
                    anchors.fill: parent
                    visible: !control.iconBusy
                    name: control.iconName
                    color: control.labelColor
                }
                BusyIndicator {
                    objectName: "iconSpinner"
                    anchors.centerIn: parent
                    color: control.labelColor
                    visible: control.iconBusy
                    running: control.iconBusy
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.parent.width - control.iconRoom)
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
