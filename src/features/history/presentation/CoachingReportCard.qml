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

    required property SessionDetailView view

    visible: view.reportShown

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
            visible: card.view.reportMessage.length > 0
            spacing: AppTheme.spacingS
            BusyIndicator {
                objectName: "reportSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.view.reportBusy
                running: visible
            }
            Text {
                objectName: "reportMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (card.view.reportBusy ? 26 : 0)
                text: card.view.reportMessage
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                lineHeight: AppTheme.bodyMediumLineHeight
                color: card.view.reportFailed ? AppTheme.error : AppTheme.muted
                wrapMode: Text.Wrap
            }
        }

        Button {
            objectName: "retryCoaching"
            visible: card.view.reportFailed
            iconName: "refresh"
            text: AppLocalizations.coachRetry
            onClicked: card.view.retry()
        }

        Text {
            objectName: "reportScore"
            visible: card.view.reportScore.length > 0
            text: card.view.reportScore
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: card.view.reportScoreHigh ? AppTheme.accent : AppTheme.text
        }

        Column {
            objectName: "reportFixes"
            width: parent.width
            visible: card.view.reportFixes.length > 0
            Text {
                text: AppLocalizations.coachTopFixes
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.view.reportFixes
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }
    }
}
