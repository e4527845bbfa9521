pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Style

// One past session: when it started, its length, answers and average, and a
// chevron when it finished or "Not finished" when it did not.
T.AbstractButton {
    id: row

    required property int sessionId
    required property date startedAt
    required property int plannedMinutes
    required property int answered
    required property bool finished
    required property string average

    objectName: "historyRow:" + sessionId
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: AppTheme.spacingL
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardFill
        border.width: AppTheme.hairline
        border.color: row.hovered ? AppTheme.accentTint45 : AppTheme.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: row.down ? AppTheme.whiteTint06 : "transparent"
        }
        FocusRing { control: row; cornerRadius: parent.radius }
    }

    // The content is a child rather than the deferred contentItem, so its
    // parts can be named.
    Item {
        id: body
        x: row.leftPadding
        y: row.topPadding
        width: row.availableWidth
        height: row.availableHeight
        implicitHeight: Math.max(texts.implicitHeight, end.implicitHeight)

        Column {
            id: texts
            width: parent.width - end.width - AppTheme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            spacing: AppTheme.spacingXxs
            Label {
                objectName: "historyTitle"
                width: parent.width
                text: AppLocalizations.dateYMMMEdWithTime(row.startedAt)
                font: AppTheme.titleSmall
                elide: Text.ElideRight
            }
            Label {
                objectName: "historySubtitle"
                width: parent.width
                text: AppLocalizations.practiceHistoryRow(row.plannedMinutes, row.answered, row.average)
                color: AppTheme.muted
                elide: Text.ElideRight
            }
        }
        Item {
            id: end
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: row.finished ? chevron.width : notFinished.implicitWidth
            implicitHeight: row.finished ? chevron.height : notFinished.implicitHeight
            width: implicitWidth
            height: implicitHeight
            Icon {
                id: chevron
                visible: row.finished
                width: AppTheme.iconSize
                height: AppTheme.iconSize
                name: "chevronRight"
                color: AppTheme.muted
            }
            Chip {
                id: notFinished
                objectName: "notFinished"
                visible: !row.finished
                text: AppLocalizations.practiceNotFinished
            }
        }
    }
}
