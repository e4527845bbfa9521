pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// The voice profile on the profile screen: whether one is stored, the buttons
// that make, remake or delete it, and the match sensitivity. It makes its own
// holder for the visit (VoiceProfile); the holder closes with the card.
LitCard {
    id: card

    objectName: "voiceProfileCard"

    readonly property VoiceProfile voice: voiceProfile

    VoiceProfile {
        id: voiceProfile
    }

    // Opens the enrolment dialog; a dialog closed while an enrolment is under
    // way (Cancel, Escape) drops the recording.
    function startEnrolment() {
        voiceProfile.askConsent()
        enrollDialog.open()
    }

    ColumnLayout {
        width: parent.width
        spacing: AppTheme.spacingS

        RowLayout {
            spacing: AppTheme.spacingS
            Icon {
                name: "voice"
                color: AppTheme.accent
                implicitWidth: AppTheme.iconSize
                implicitHeight: AppTheme.iconSize
            }
            Label {
                Layout.fillWidth: true
                text: AppLocalizations.voiceTitle
                font: AppTheme.titleMedium
            }
        }
        Label {
            Layout.fillWidth: true
            text: AppLocalizations.voiceIntro
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }

        ProgressBar {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.spacingXs
            visible: voiceProfile.step === VoiceProfile.Loading
            indeterminate: true
        }

        Label {
            objectName: "voice-no-model"
            Layout.fillWidth: true
            visible: voiceProfile.step === VoiceProfile.Unavailable
            text: AppLocalizations.voiceNoModel
            color: AppTheme.warning
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.spacingXs
            spacing: AppTheme.spacingS
            visible: voiceProfile.step !== VoiceProfile.Loading
                     && voiceProfile.step !== VoiceProfile.Unavailable

            Label {
                objectName: "voice-status"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: !voiceProfile.hasProfile ? AppLocalizations.voiceNone
                      : voiceProfile.justSaved ? AppLocalizations.voiceSaved
                      : AppLocalizations.voiceReady(AppLocalizations.dateYMMMdWithTime(voiceProfile.createdAt))
            }

            Flow {
                Layout.fillWidth: true
                spacing: AppTheme.spacingS
                Button {
                    objectName: "voice-create"
                    visible: !voiceProfile.hasProfile
                    text: AppLocalizations.voiceCreate
                    onClicked: card.startEnrolment()
                }
                OutlinedButton {
                    objectName: "voice-rerecord"
                    visible: voiceProfile.hasProfile
                    text: AppLocalizations.voiceRerecord
                    onClicked: card.startEnrolment()
                }
                OutlinedButton {
                    objectName: "voice-delete"
                    visible: voiceProfile.hasProfile
                    text: AppLocalizations.voiceDelete
                    onClicked: deleteDialog.open()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacingS
                spacing: AppTheme.spacingS
                visible: voiceProfile.hasProfile

                Label {
                    text: AppLocalizations.voiceSensitivity
                    font: AppTheme.titleSmall
                }
                SegmentedButton {
                    objectName: "voice-sensitivity"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 360
                    model: [AppLocalizations.voiceLow, AppLocalizations.voiceMedium,
                            AppLocalizations.voiceHigh]
                    currentIndex: voiceProfile.sensitivity === VoiceProfile.Low ? 0
                                  : voiceProfile.sensitivity === VoiceProfile.High ? 2 : 1
                    onActivated: index => voiceProfile.setSensitivity(
                                     index === 0 ? VoiceProfile.Low
                                     : index === 2 ? VoiceProfile.High : VoiceProfile.Medium)
                }
                Label {
                    Layout.fillWidth: true
                    text: AppLocalizations.voiceSensitivityHint
                    color: AppTheme.muted
                    font: AppTheme.bodySmall
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    VoiceEnrollDialog {
        id: enrollDialog
        voice: voiceProfile
        onClosed: {
            const step = voiceProfile.step
            if (step === VoiceProfile.Consent || step === VoiceProfile.Recording
                    || step === VoiceProfile.Processing || step === VoiceProfile.Rejected
                    || step === VoiceProfile.Failed) {
                voiceProfile.cancel()
            }
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "voiceDeleteDialog"
        title: AppLocalizations.voiceTitle
        width: Math.min(440, (T.Overlay.overlay ? T.Overlay.overlay.width : 440) - 2 * AppTheme.spacingL)
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        focus: true

        contentItem: Label {
            text: AppLocalizations.voiceDeleteBody
            wrapMode: Text.Wrap
        }
        footer: DialogActions {
            Button {
                flat: true
                text: AppLocalizations.voiceCancel
                onClicked: deleteDialog.close()
            }
            Button {
                id: confirmDelete
                objectName: "voice-delete-confirm"
                text: AppLocalizations.voiceDelete
                onClicked: {
                    deleteDialog.close()
                    voiceProfile.deleteVoiceprint()
                }
            }
        }
        onOpened: confirmDelete.forceActiveFocus()
    }
}
