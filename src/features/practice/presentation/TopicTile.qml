pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Style

// One topic to improve: its choice for the next session, name and category,
// latest score, reason, whether it looks learned, where it came from, and a
// remove button. Pressing the tile anywhere toggles the choice.
T.AbstractButton {
    id: tile

    required property string name
    required property string category
    required property bool hasScore
    required property int latestScore
    required property int attempts
    required property int strongStreak
    required property string reason
    required property string source
    required property date lastSeenAt
    required property bool selected
    signal toggleRequested()
    signal removeRequested()

    objectName: "topicTile:" + name
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    onClicked: toggleRequested()
    padding: AppTheme.spacingL
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    readonly property string origin: source === "live" ? AppLocalizations.topicsSourceMock
                                   : source === "manual" ? AppLocalizations.topicsSourceUser
                                   : AppLocalizations.topicsSourcePractice

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardFill
        border.width: AppTheme.hairline
        border.color: tile.selected ? AppTheme.accentTint45 : AppTheme.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.hovered ? AppTheme.whiteTint06 : "transparent"
        }
    }

    // The content is a child rather than the deferred contentItem, so its
    // parts can be named.
    Item {
        id: body
        x: tile.leftPadding
        y: tile.topPadding
        width: tile.availableWidth
        height: tile.availableHeight
        implicitHeight: Math.max(details.implicitHeight, check.implicitHeight)

        CheckBox {
            id: check
            objectName: "topicCheck"
            // The holder's choice is what it shows; a press asks to change it.
            checkable: false
            checked: tile.selected
            onClicked: tile.toggleRequested()
        }

        Column {
            id: details
            x: check.width + AppTheme.spacingS
            width: parent.width - x - remove.width - AppTheme.spacingS
            y: (check.height - nameRow.height) / 2
            spacing: AppTheme.spacingXs

            Flow {
                id: nameRow
                width: parent.width
                spacing: AppTheme.spacingS
                Label {
                    objectName: "topicName"
                    width: Math.min(implicitWidth, parent.width)
                    text: tile.name
                    font: AppTheme.titleSmall
                    wrapMode: Text.Wrap
                }
                Chip {
                    visible: tile.category.length > 0
                    text: tile.category
                    implicitHeight: AppTheme.compactChipHeight
                }
            }
            Label {
                objectName: "topicScore"
                width: parent.width
                text: tile.hasScore ? AppLocalizations.topicsStats(tile.latestScore, tile.attempts)
                                    : AppLocalizations.topicsNotPractised
                color: tile.hasScore && tile.latestScore < 6 ? AppTheme.accent : AppTheme.text
                wrapMode: Text.Wrap
            }
            Label {
                visible: tile.reason.length > 0
                width: parent.width
                text: tile.reason
                color: AppTheme.textTint75
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "looksLearned"
                visible: tile.strongStreak >= 2
                width: parent.width
                text: AppLocalizations.topicsLooksLearned(tile.strongStreak)
                color: AppTheme.accent
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "topicOrigin"
                width: parent.width
                text: tile.origin + " \u00b7 " + AppLocalizations.dateYMMMd(tile.lastSeenAt)
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
        }

        IconButton {
            id: remove
            objectName: "removeTopic"
            anchors.right: parent.right
            iconName: "close"
            toolTip: AppLocalizations.topicsRemove
            onClicked: tile.removeRequested()
        }
    }
}
