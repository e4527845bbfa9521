pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// "Notes": free text answers should use, up to 4000 characters with a
// counter, saved with "Save notes" (disabled while anything saves).
LitCard {
    id: card
    objectName: "notesCard"

    required property ProfileScreen screen
    // What the field shows; the page fills it once with the stored notes.
    property alias text: notes.text

    readonly property int maxLength: screen.notesMaxLength
    readonly property int minLines: 5
    readonly property int maxLines: 12

    FontMetrics {
        id: metrics
        font: AppTheme.bodyLarge
    }

    Column {
        width: parent.width
        spacing: AppTheme.spacingM

        Label {
            text: AppLocalizations.profileNotes
            font: AppTheme.titleMedium
        }

        ScrollView {
            id: scroller
            width: parent.width
            // The field's own padding above and below its lines.
            readonly property real fieldPadding: 32
            height: Math.min(Math.max(notes.implicitHeight, card.minLines * metrics.lineSpacing + fieldPadding),
                             card.maxLines * metrics.lineSpacing + fieldPadding)

            TextArea {
                id: notes
                objectName: "notesField"
                placeholderText: AppLocalizations.profileNotesHint
                wrapMode: TextEdit.Wrap
                onTextChanged: {
                    if (card.maxLength > 0 && length > card.maxLength) {
                        remove(card.maxLength, length);
                    }
                }
                // Tab moves on rather than typing a tab.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }

        Item {
            width: parent.width
            height: saveNotes.height

            Label {
                objectName: "notesCounter"
                anchors.right: parent.right
                anchors.top: parent.top
                text: notes.length + " / " + card.maxLength
                font: AppTheme.labelSmall
                color: AppTheme.muted
            }

            TonalButton {
                id: saveNotes
                objectName: "saveNotes"
                text: AppLocalizations.profileSaveNotes
                enabled: !card.screen.saving
                onClicked: card.screen.saveNotes(notes.text)
            }
        }
    }
}
