pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// "Resume": the file and its length, the start of its text with the whole
// text a button away, the skills found in it (or the analysis under way) and
// the upload through the system's open-file dialog, restricted to PDF.
LitCard {
    id: card
    objectName: "resumeCard"

    required property ProfileScreen screen
    // The lines of the résumé's text shown on the card.
    readonly property int previewLines: 6

    Column {
        width: parent.width
        spacing: AppTheme.spacingM

        Label {
            width: parent.width
            text: AppLocalizations.profileResume
            font: AppTheme.titleMedium
        }

        Label {
            objectName: "resumeSummary"
            width: parent.width
            text: card.screen.hasResume
                  ? AppLocalizations.profileResumeLoaded(card.screen.resumeName, card.screen.resumeLength)
                  : AppLocalizations.profileNoResume
            color: card.screen.hasResume ? AppTheme.text : AppTheme.muted
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: AppTheme.spacingS
            visible: card.screen.hasResume

            Label {
                objectName: "resumePreview"
                width: parent.width
                text: card.screen.resumeText
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
                maximumLineCount: card.previewLines
                elide: Text.ElideRight
            }

            Button {
                objectName: "viewResumeText"
                flat: true
                leftPadding: 0
                text: AppLocalizations.profileViewText
                onClicked: resumeDialog.open()
            }

            Label {
                objectName: "skillsHeading"
                width: parent.width
                text: AppLocalizations.profileSkillsFound
                      + (card.screen.skillCount > 0
                         ? ": " + AppLocalizations.profileSkillsCount(card.screen.skillCount) : "")
                font: AppTheme.titleSmall
                wrapMode: Text.Wrap
            }

            Label {
                width: parent.width
                text: AppLocalizations.profileSkillsHint
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }

            Row {
                objectName: "findingSkills"
                visible: card.screen.analyzing
                spacing: AppTheme.spacingS

                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    running: parent.visible
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.profileFindingSkills
                    color: AppTheme.muted
                }
            }

            // Made anew after each analysis, so its search starts empty. A
            // repeater rather than a loader: Qt 6.4's Loader refuses
            // components of files with bound component behaviour.
            Repeater {
                model: card.screen.analyzing ? 0 : 1
                delegate: SkillsEditor {
                    width: card.width - 2 * card.padding
                    screen: card.screen
                }
            }
        }

        Button {
            id: upload
            objectName: "uploadResume"
            enabled: !card.screen.uploading
            text: card.screen.hasResume ? AppLocalizations.profileReplace : AppLocalizations.profileUpload
            leftPadding: 20
            contentItem: Row {
                spacing: AppTheme.spacingS
                Item {
                    width: AppTheme.iconSize
                    height: AppTheme.iconSize
                    anchors.verticalCenter: parent.verticalCenter
                    Icon {
                        anchors.fill: parent
                        visible: !card.screen.uploading
                        name: "uploadFile"
                        color: upload.enabled ? AppTheme.textOnAccent : AppTheme.muted
                    }
                    BusyIndicator {
                        objectName: "uploadSpinner"
                        anchors.centerIn: parent
                        visible: card.screen.uploading
                        running: card.screen.uploading
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: upload.text
                    font: upload.font
                    textFormat: Text.PlainText
                    color: upload.enabled ? AppTheme.textOnAccent : AppTheme.muted
                }
            }
            onClicked: fileDialog.open()
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "resumeFileDialog"
        fileMode: FileDialog.OpenFile
        nameFilters: ["PDF (*.pdf)"]
        onAccepted: card.screen.uploadResume(selectedFile)
    }

    Dialog {
        id: resumeDialog
        objectName: "resumeTextDialog"
        parent: Overlay.overlay
        title: AppLocalizations.profileResume
        width: Math.min(parent ? parent.width - 2 * AppTheme.pageMargin : 720, 880)
        height: Math.min(parent ? parent.height - 2 * AppTheme.pageMargin : 640, 720)

        // The text scrolls in its own view, which fills the dialog.
        ScrollView {
            width: parent.width
            height: resumeDialog.availableHeight
            clip: true

            TextArea {
                objectName: "resumeFullText"
                readOnly: true
                selectByMouse: true
                // Laid out only while shown: a résumé's text has no limit,
                // and a long one would hold up every visit of the page.
                text: resumeDialog.visible ? card.screen.resumeText : ""
                wrapMode: TextEdit.Wrap
                font: AppTheme.bodyMedium
            }
        }

        footer: DialogActions {
            Button {
                objectName: "closeResumeText"
                text: AppLocalizations.profileClose
                onClicked: resumeDialog.close()
            }
        }
    }
}
