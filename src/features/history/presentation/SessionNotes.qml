pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.History
import Tandiq.L10n
import Tandiq.Style

// The AI call notes of the session: written on their own once, rewritten on
// demand; a failure shows below the old notes.
Frame {
    id: card
    objectName: "sessionNotes"

    required property SessionDetailView view
    readonly property bool summarizing: view.summarizing

    Column {
        width: card.availableWidth
        spacing: AppTheme.spacingM

        Text {
            text: AppLocalizations.historyNotesTitle
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }

        Row {
            objectName: "writingNotes"
            visible: card.summarizing
            spacing: AppTheme.spacingS
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                running: parent.visible
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppLocalizations.historyWritingNotes
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.muted
            }
        }

        SelectableText {
            objectName: "notesText"
            width: parent.width
            visible: !card.summarizing && card.view.hasNotes
            text: card.view.notes
        }

        Text {
            objectName: "notesError"
            width: parent.width
            visible: !card.summarizing && card.view.error.length > 0
            text: card.view.error
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.error
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "rewriteNotes"
            visible: !card.summarizing && card.view.hasTranscript
            flat: true
            iconName: "refresh"
            text: AppLocalizations.historyRewriteNotes
            onClicked: card.view.summarize()
        }
    }
}
