pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// The voice profile on the profile screen: whether one is stored, the buttons
// that make, remake or delete it, and the match sensitivity, over the visit's
// voice profile (the page's visit makes it and closes it with the visit).
LitCard {
    id: card

    objectName: "voiceProfileCard"

    required property VoiceProfileView voice

    // Opens the enrolment dialog; a dialog closed while an enrolment is under
    // way (Cancel, Escape) drops the recording.
    function startEnrolment() {
        card.voice.askConsent()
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
            visible: card.voice.step === VoiceProfileView.Loading
            indeterminate: true
        }

        Label {
            objectName: "voice-no-model"
            Layout.fillWidth: true
            visible: card.voice.step === VoiceProfileView.Unavailable
            text: AppLocalizations.voiceNoModel
            color: AppTheme.warning
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.spacingXs
            spacing: AppTheme.spacingS
            visible: card.voice.step !== VoiceProfileView.Loading
                     && card.voice.step !== VoiceProfileView.Unavailable

            Label {
                objectName: "voice-status"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: !card.voice.hasProfile ? AppLocalizations.voiceNone
                      : card.voice.justSaved ? AppLocalizations.voiceSaved
                      : AppLocalizations.voiceReady(AppLocalizations.dateYMMMdWithTime(card.voice.createdAt))
            }

            Flow {
                Layout.fillWidth: true
                spacing: AppTheme.spacingS
                Button {
                    objectName: "voice-create"
                    visible: !card.voice.hasProfile
                    iconName: "mic"
                    text: AppLocalizations.voiceCreate
                    onClicked: card.startEnrolment()
                }
                OutlinedButton {
                    objectName: "voice-rerecord"
                    visible: card.voice.hasProfile
                    iconName: "refresh"
                    text: AppLocalizations.voiceRerecord
                    onClicked: card.startEnrolment()
                }
                OutlinedButton {
                    objectName: "voice-delete"
                    visible: card.voice.hasProfile
                    iconName: "delete"
                    text: AppLocalizations.voiceDelete
                    onClicked: deleteDialog.open()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacingS
                spacing: AppTheme.spacingS
                visible: card.voice.hasProfile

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
                    currentIndex: card.voice.sensitivity === VoiceProfileView.Low ? 0
                                  : card.voice.sensitivity === VoiceProfileView.High ? 2 : 1
                    onActivated: index => card.voice.setSensitivity(
                                     index === 0 ? VoiceProfileView.Low
                                     : index === 2 ? VoiceProfileView.High : VoiceProfileView.Medium)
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
        voice: card.voice
        onClosed: {
            const step = card.voice.step
            if (step === VoiceProfileView.Consent || step === VoiceProfileView.Recording
                    || step === VoiceProfileView.Processing || step === VoiceProfileView.Rejected
                    || step === VoiceProfileView.Failed) {
                card.voice.cancel()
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

        Label {
            width: parent.width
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
                    card.voice.deleteVoiceprint()
                }
            }
        }
        onOpened: confirmDelete.forceActiveFocus()
    }
}
