pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The "Interview report" of a session: where its review stands, and once it
// is done the session score and the top things to fix. A stopped review
// offers Retry.
Frame {
    id: card
    objectName: "coachingReport"

    // Shown only for a session with coaching.
    property bool shown: false
    // The status line (empty when the status has none) and whether a small
    // spinner goes before it.
    property string message: ""
    property bool busy: false
    // The review stopped: the message is an error and Retry is offered.
    property bool failed: false
    // "Session score <score>/10" (empty without one); high from 7.0 on.
    property string score: ""
    property bool scoreHigh: false
    property list<string> fixes: []

    signal retryClicked

    visible: shown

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
            visible: card.message.length > 0
            spacing: AppTheme.spacingS
            BusyIndicator {
                objectName: "reportSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.busy
                running: visible
            }
            Text {
                objectName: "reportMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (card.busy ? 26 : 0)
                text: card.message
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                lineHeight: AppTheme.bodyMediumLineHeight
                color: card.failed ? AppTheme.error : AppTheme.muted
                wrapMode: Text.Wrap
            }
        }

        Button {
            objectName: "retryCoaching"
            visible: card.failed
            iconName: "refresh"
            text: AppLocalizations.coachRetry
            onClicked: card.retryClicked()
        }

        Text {
            objectName: "reportScore"
            visible: card.score.length > 0
            text: card.score
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: card.scoreHigh ? AppTheme.accent : AppTheme.text
        }

        Column {
            objectName: "reportFixes"
            width: parent.width
            visible: card.fixes.length > 0
            Text {
                text: AppLocalizations.coachTopFixes
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.fixes
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }
    }
}
