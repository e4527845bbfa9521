pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style

// Asks before a session is deleted. Only "Delete session" confirms; Cancel,
// Escape and a click outside leave the session as it is.
Dialog {
    id: dialog
    objectName: "deleteSessionDialog"

    property int sessionId: -1
    signal confirmed(int sessionId)

    function ask(id) {
        sessionId = id;
        open();
    }

    title: AppLocalizations.historyDeleteTitle
    width: Math.min(460, parent ? parent.width - 2 * AppTheme.pageMargin : 460)
    onOpened: cancelButton.forceActiveFocus()

    Text {
        width: parent.width
        text: AppLocalizations.historyDeleteBody
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        lineHeight: AppTheme.bodyMediumLineHeight
        color: AppTheme.muted
        wrapMode: Text.Wrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: AppTheme.spacingS
        rightPadding: AppTheme.spacingXl
        bottomPadding: 20
        topPadding: AppTheme.spacingS

        Button {
            id: deleteButton
            objectName: "confirmDelete"
            text: AppLocalizations.historyDelete
            KeyNavigation.tab: cancelButton
            onClicked: {
                dialog.close();
                dialog.confirmed(dialog.sessionId);
            }
        }
        Button {
            id: cancelButton
            objectName: "cancelDelete"
            flat: true
            text: AppLocalizations.historyCancel
            KeyNavigation.tab: deleteButton
            onClicked: dialog.close()
        }
    }
}
