pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.History
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The "Interview report" of a session: where its review stands, and once it
// is done the session score and the top things to fix. A stopped review
// offers Retry.
Frame {
    id: card
    objectName: "coachingReport"

    // Null once the page has left and its holder was closed.
    required property SessionDetailView view
    readonly property bool ready: view !== null

    visible: ready && view.reportShown

    Column {
        width: card.availableWidth
        spacing: AppTheme.spacingM

        Text {
            text: AppLocalizations.coachReportTitle
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }

        Row {
            width: parent.width
            visible: card.ready && card.view.reportMessage.length > 0
            spacing: AppTheme.spacingS
            BusyIndicator {
                objectName: "reportSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.ready && card.view.reportBusy
                running: visible
            }
            Text {
                objectName: "reportMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (card.ready && card.view.reportBusy ? 26 : 0)
                text: card.ready ? card.view.reportMessage : ""
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                lineHeight: AppTheme.bodyMediumLineHeight
                color: card.ready && card.view.reportFailed ? AppTheme.error : AppTheme.muted
                wrapMode: Text.Wrap
            }
        }

        Button {
            objectName: "retryCoaching"
            visible: card.ready && card.view.reportFailed
            iconName: "refresh"
            text: AppLocalizations.coachRetry
            onClicked: card.view.retry()
        }

        Text {
            objectName: "reportScore"
            visible: card.ready && card.view.reportScore.length > 0
            text: card.ready ? card.view.reportScore : ""
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: card.ready && card.view.reportScoreHigh ? AppTheme.accent : AppTheme.text
        }

        Column {
            objectName: "reportFixes"
            width: parent.width
            visible: card.ready && card.view.reportFixes.length > 0
            Text {
                text: AppLocalizations.coachTopFixes
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.ready ? card.view.reportFixes : []
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }
    }
}
