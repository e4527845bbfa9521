pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Style

// Explains the four global keys; the keys themselves are handled by the
// live holder. "Got it" or Escape closes it.
Dialog {
    id: dialog
    objectName: "shortcutsDialog"

    title: AppLocalizations.liveKeyboardShortcuts
    modal: true
    focus: true
    closePolicy: Dialog.CloseOnEscape | Dialog.CloseOnPressOutside
    onOpened: gotIt.forceActiveFocus()
    width: Math.min(420 + leftPadding + rightPadding, (parent ? parent.width : 420) - 2 * AppTheme.spacingL)

    Column {
        width: dialog.availableWidth
        spacing: AppTheme.spacingL

        Label {
            width: parent.width
            text: AppLocalizations.liveShortcutsIntro
            font: AppTheme.bodySmall
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }
        Repeater {
            model: [
                { key: "F7", text: AppLocalizations.liveShortcutF7 },
                { key: "F8", text: AppLocalizations.liveShortcutF8 },
                { key: "F9", text: AppLocalizations.liveShortcutF9 },
                { key: "F10", text: AppLocalizations.liveShortcutF10 }
            ]
            delegate: Item {
                id: shortcut
                required property var modelData
                width: parent.width
                height: Math.max(keyLabel.implicitHeight, description.implicitHeight)
                Label {
                    id: keyLabel
                    width: 104
                    text: shortcut.modelData.key
                    font: AppTheme.labelLarge
                    color: AppTheme.accent
                }
                Label {
                    id: description
                    x: 104
                    width: parent.width - x
                    text: shortcut.modelData.text
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: Item {
        implicitHeight: gotIt.implicitHeight + AppTheme.spacingL
        Button {
            id: gotIt
            objectName: "shortcutsGotIt"
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingXl
            flat: true
            text: AppLocalizations.liveShortcutsGotIt
            onClicked: dialog.close()
        }
    }
}
