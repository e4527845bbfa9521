pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style

// Adds or edits one story: title, situation, task, action and result, each up
// to 600 characters. "Save story" keeps the dialog open with everything typed
// when the save is refused (the page shows why); Cancel, Escape or a tap
// outside close it without saving.
Dialog {
    id: dialog
    objectName: "storyDialog"

    required property ProfileScreen screen
    // The story edited; empty for a new one.
    property string storyId: ""
    property bool saving: false
    readonly property int maxLength: 600

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width - 2 * AppTheme.pageMargin : 640, 640)
    title: storyId.length > 0 ? AppLocalizations.storyEdit : AppLocalizations.storyAdd
    closePolicy: saving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function add() {
        fill("", "", "", "", "", "");
    }

    function edit(id, title, situation, task, action, result) {
        fill(id, title, situation, task, action, result);
    }

    function fill(id, title, situation, task, action, result) {
        storyId = id;
        titleField.text = title;
        situationField.text = situation;
        taskField.text = task;
        actionField.text = action;
        resultField.text = result;
        saving = false;
        open();
    }

    function save() {
        saving = true;
        screen.saveStory(storyId, titleField.text, situationField.text, taskField.text,
                         actionField.text, resultField.text);
    }

    onOpened: titleField.area.forceActiveFocus()

    Connections {
        target: dialog.screen
        function onStorySaveFinished(saved) {
            if (!dialog.saving) {
                return;
            }
            dialog.saving = false;
            if (saved && dialog.opened) {
                dialog.close();
            }
        }
    }

    component StoryField: Column {
        id: field
        property alias label: caption.text
        property alias hint: area.placeholderText
        property alias text: area.text
        property alias area: area
        readonly property int maxLength: 600
        spacing: AppTheme.spacingXs

        Label {
            id: caption
            font: AppTheme.labelMedium
            color: AppTheme.muted
        }
        TextArea {
            id: area
            objectName: "storyArea"
            width: parent.width
            wrapMode: TextEdit.Wrap
            font: AppTheme.bodyMedium
            // One to four lines, then it scrolls within the dialog.
            height: Math.min(implicitHeight, 4 * 22 + topPadding + bottomPadding)
            // Tab moves on rather than typing a tab.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            // The field in view with its caption and counter.
            onActiveFocusChanged: {
                if (activeFocus) {
                    dialog.bringIntoView(field);
                }
            }
            onTextChanged: {
                if (length > field.maxLength) {
                    remove(field.maxLength, length);
                }
            }
        }
        Label {
            anchors.right: parent.right
            text: area.length + " / " + field.maxLength
            font: AppTheme.labelSmall
            color: AppTheme.muted
        }
    }

    Column {
        id: form
        width: parent.width
        spacing: AppTheme.spacingS

        StoryField {
            id: titleField
            objectName: "storyTitle"
            width: form.width
            label: AppLocalizations.storyTitleLabel
            hint: AppLocalizations.storyTitleHint
        }
        StoryField {
            id: situationField
            objectName: "storySituation"
            width: form.width
            label: AppLocalizations.storySituation
            hint: AppLocalizations.storySituationHint
        }
        StoryField {
            id: taskField
            objectName: "storyTask"
            width: form.width
            label: AppLocalizations.storyTask
            hint: AppLocalizations.storyTaskHint
        }
        StoryField {
            id: actionField
            objectName: "storyAction"
            width: form.width
            label: AppLocalizations.storyAction
            hint: AppLocalizations.storyActionHint
        }
        StoryField {
            id: resultField
            objectName: "storyResult"
            width: form.width
            label: AppLocalizations.storyResult
            hint: AppLocalizations.storyResultHint
        }
    }

    footer: DialogActions {
        OutlinedButton {
            objectName: "cancelStory"
            text: AppLocalizations.storyCancel
            enabled: !dialog.saving
            onClicked: dialog.close()
        }
        Button {
            objectName: "saveStory"
            text: AppLocalizations.storySave
            enabled: !dialog.saving
            onClicked: dialog.save()
        }
    }
}
