pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Style

// One skill with its level ("Kubernetes  L3") and a star: filled amber for a
// key skill, outlined and muted otherwise. While `interactive`, pressing it
// stars or un-stars the skill.
T.AbstractButton {
    id: chip

    required property string name
    required property int level
    required property bool isKey
    property bool interactive: false

    objectName: "skillChip:" + name
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: interactive
    leftPadding: 10
    rightPadding: 12
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: AppTheme.chipHeight
    text: name + "  " + AppLocalizations.practiceLevel(level)

    T.ToolTip.visible: interactive && hovered
    T.ToolTip.text: isKey ? AppLocalizations.practiceRemoveKey : AppLocalizations.practiceMakeKey

    background: Rectangle {
        radius: height / 2
        color: chip.isKey ? AppTheme.accentTint14 : AppTheme.chipFill
        border.width: AppTheme.hairline
        border.color: chip.isKey ? AppTheme.accentTint45 : AppTheme.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: chip.hovered ? AppTheme.whiteTint06 : "transparent"
        }
        FocusRing { control: chip; cornerRadius: parent.radius }
    }

    contentItem: Row {
        spacing: AppTheme.spacingXs
        Icon {
            objectName: "star"
            anchors.verticalCenter: parent.verticalCenter
            width: AppTheme.smallIconSize
            height: AppTheme.smallIconSize
            name: chip.isKey ? "star" : "starOutline"
            color: chip.isKey ? AppTheme.accent : AppTheme.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.text
        }
    }
}
