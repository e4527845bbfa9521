pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style

// The interview prep form shown while not listening: company, role, round,
// the job description (typed, or read from a PDF or TXT file), the
// no-job-description and voice-profile choices, and what is missing before
// listening can start. Every edit goes straight to the holder; the fields
// take the holder's prep when it changes elsewhere (a file read, the chip
// removed, a prep loaded), keeping the caret of the field being typed in.
Rectangle {
    id: panel
    objectName: "prepPanel"

    readonly property real padding: AppTheme.cardPadding
    readonly property real inner: width - 2 * padding
    readonly property bool jdMissing: !LiveAssist.hasJobDescription && !LiveAssist.noJobDescription
    // The rows of a job-description field: at least 4, at most 10.
    readonly property real jdLineHeight: Math.ceil(AppTheme.bodyLarge.pixelSize * 1.3)

    implicitHeight: form.implicitHeight + 2 * padding
    height: implicitHeight
    radius: AppTheme.cardRadius
    color: AppTheme.cardFill
    border.width: AppTheme.hairline
    border.color: AppTheme.outline

    function sync() {
        // While an edit is still on its way, the prep shown is older than the
        // fields, which already hold the newer text; the newest prep follows.
        if (!LiveAssist.prepSettled()) {
            return;
        }
        if (company.text !== LiveAssist.company) {
            company.text = LiveAssist.company;
        }
        if (role.text !== LiveAssist.role) {
            role.text = LiveAssist.role;
        }
        if (jobDescription.text !== LiveAssist.jobDescription) {
            jobDescription.syncing = true;
            jobDescription.text = LiveAssist.jobDescription;
            jobDescription.syncing = false;
        }
    }

    Connections {
        target: LiveAssist
        function onPrepChanged() { panel.sync() }
    }
    // Each time the panel shows (the answers area makes it once and hides it
    // while listening), so a voice profile recorded meanwhile is offered.
    onVisibleChanged: {
        if (visible) {
            sync();
            LiveAssist.refreshVoiceProfile();
        }
    }
    Component.onCompleted: {
        sync();
        LiveAssist.refreshVoiceProfile();
    }

    FileDialog {
        id: fileDialog
        fileMode: FileDialog.OpenFile
        nameFilters: [AppLocalizations.prepFileTypes]
        onAccepted: LiveAssist.attachJobDescription(selectedFile)
    }

    Column {
        id: form
        x: panel.padding
        y: panel.padding
        width: panel.inner
        spacing: AppTheme.spacingM

        Column {
            width: parent.width
            spacing: AppTheme.spacingXs
            Label {
                width: parent.width
                text: AppLocalizations.prepTitle
                font: AppTheme.titleLarge
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                text: AppLocalizations.prepIntro
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
        }

        Grid {
            id: names
            readonly property bool sideBySide: panel.inner > 520
            width: parent.width
            columns: sideBySide ? 2 : 1
            columnSpacing: AppTheme.spacingM
            rowSpacing: AppTheme.spacingM
            TextField {
                id: company
                objectName: "prepCompany"
                width: names.sideBySide ? (names.width - names.columnSpacing) / 2 : names.width
                placeholderText: AppLocalizations.prepCompany
                onTextEdited: LiveAssist.setCompany(text)
            }
            TextField {
                id: role
                objectName: "prepRole"
                width: company.width
                placeholderText: AppLocalizations.prepRole
                onTextEdited: LiveAssist.setRole(text)
            }
        }

        Column {
            width: parent.width
            spacing: AppTheme.spacingS
            Label {
                text: AppLocalizations.prepRound
                font: AppTheme.titleSmall
            }
            SegmentedButton {
                objectName: "prepRound"
                // The segments share the width; each label needs about 110.
                width: Math.min(parent.width, 440)
                model: [AppLocalizations.prepRoundHr, AppLocalizations.prepRoundTechnical,
                        AppLocalizations.prepRoundManagerial, AppLocalizations.prepRoundOther]
                currentIndex: LiveAssist.round
                onActivated: function(index) { LiveAssist.setRound(index) }
            }
        }

        Label {
            text: AppLocalizations.prepJobDescription
            font: AppTheme.titleSmall
        }

        Rectangle {
            objectName: "prepTip"
            visible: panel.jdMissing
            width: parent.width
            height: tipText.implicitHeight + 2 * AppTheme.spacingM
            radius: AppTheme.fieldRadius
            color: AppTheme.accentTint10
            border.width: AppTheme.hairline
            border.color: AppTheme.accentTint35
            Icon {
                id: bulb
                x: AppTheme.spacingM
                y: AppTheme.spacingM
                width: AppTheme.iconSize
                height: width
                name: "lightbulb"
                color: AppTheme.accent
            }
            Label {
                id: tipText
                x: bulb.x + bulb.width + AppTheme.spacingS
                y: AppTheme.spacingM
                width: parent.width - x - AppTheme.spacingM
                text: AppLocalizations.prepJdHelps
                font: AppTheme.bodySmall
                wrapMode: Text.Wrap
            }
        }

        Flow {
            width: parent.width
            spacing: AppTheme.spacingS
            OutlinedButton {
                id: upload
                objectName: "prepUpload"
                text: AppLocalizations.prepUpload
                iconName: "upload"
                enabled: !LiveAssist.noJobDescription
                onClicked: fileDialog.open()
            }
            // The chip centred on the button's line.
            Item {
                visible: LiveAssist.jobDescriptionFile.length > 0 && LiveAssist.hasJobDescription
                width: fileChip.implicitWidth
                height: upload.height
                Chip {
                    id: fileChip
                    objectName: "prepJdFile"
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.prepJdFrom(LiveAssist.jobDescriptionFile)
                    removable: true
                    removeToolTip: AppLocalizations.prepRemoveJd
                    onRemoveClicked: LiveAssist.removeJobDescription()
                }
            }
        }

        ScrollView {
            objectName: "prepJdScroll"
            width: parent.width
            height: Math.min(Math.max(jobDescription.implicitHeight, 4 * panel.jdLineHeight + 32),
                             10 * panel.jdLineHeight + 32)
            TextArea {
                id: jobDescription
                objectName: "prepJd"
                property bool syncing: false
                placeholderText: AppLocalizations.prepPasteHint
                enabled: !LiveAssist.noJobDescription
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: noJd
                onTextChanged: {
                    if (!syncing && text !== LiveAssist.jobDescription) {
                        LiveAssist.setJobDescription(text);
                    }
                }
            }
        }

        CheckBox {
            id: noJd
            objectName: "prepNoJd"
            text: AppLocalizations.prepNoJd
            checked: LiveAssist.noJobDescription
            onToggled: LiveAssist.setNoJobDescription(checked)
        }

        Column {
            width: parent.width
            visible: LiveAssist.hasVoiceProfile
            spacing: 0
            CheckBox {
                id: voice
                objectName: "prepVoice"
                width: parent.width
                text: AppLocalizations.prepVoiceProfile
                checked: LiveAssist.useVoiceProfile
                onToggled: LiveAssist.setUseVoiceProfile(checked)
            }
            Label {
                x: voice.leftPadding + 18 + voice.spacing
                width: parent.width - x
                text: AppLocalizations.prepVoiceProfileHint
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
        }
        Label {
            objectName: "prepNoVoice"
            visible: !LiveAssist.hasVoiceProfile
            width: parent.width
            text: AppLocalizations.prepNoVoiceProfile
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }

        Label {
            objectName: "prepStartHint"
            visible: !LiveAssist.readyToStart
            width: parent.width
            text: AppLocalizations.prepStartHint
            color: AppTheme.accent
            wrapMode: Text.Wrap
        }
    }
}
