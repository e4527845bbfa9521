pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Style

// One session of the list: its start, its length, questions and score; a tap
// opens it, the bin asks to delete it.
T.AbstractButton {
    id: tile

    required property int sessionId
    required property string title
    required property string subtitle

    signal deleteRequested(int sessionId)

    // The bin button and the chevron at the end, and the gaps between them.
    readonly property real trailingWidth: AppTheme.controlHeight + AppTheme.iconSize + 2 * AppTheme.spacingS

    hoverEnabled: true
    padding: AppTheme.spacingL
    leftPadding: AppTheme.cardPadding
    rightPadding: AppTheme.spacingL
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardFill
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.down ? AppTheme.whiteTint06 : tile.hovered ? AppTheme.selectionIndicator : "transparent"
        }
        FocusRing { control: tile; cornerRadius: parent.radius }
    }

    contentItem: Row {
        spacing: AppTheme.spacingS

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: tile.availableWidth - tile.trailingWidth
            spacing: AppTheme.spacingXs

            Text {
                objectName: "sessionTitle"
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                font: AppTheme.titleMedium
                color: AppTheme.text
                elide: Text.ElideRight
            }
            Text {
                objectName: "sessionSubtitle"
                width: parent.width
                text: tile.subtitle
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.muted
                elide: Text.ElideRight
            }
        }

        IconButton {
            objectName: "deleteSession"
            anchors.verticalCenter: parent.verticalCenter
            width: AppTheme.controlHeight
            height: AppTheme.controlHeight
            iconName: "delete"
            toolTip: AppLocalizations.historyDelete
            Accessible.name: AppLocalizations.historyDelete
            onClicked: tile.deleteRequested(tile.sessionId)
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            width: AppTheme.iconSize
            height: AppTheme.iconSize
            name: "chevronRight"
            color: AppTheme.muted
        }
    }
}
