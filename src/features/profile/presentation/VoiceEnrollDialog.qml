pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style

// Making a voice profile: consent, the recording with its meter, the wait for
// the voiceprint and the retry after a refused or failed recording. Closes
// itself once the profile is saved or the enrolment was dropped; a tap
// outside does not close it, Escape does (like Cancel).
Dialog {
    id: dialog

    required property VoiceProfile voice

    readonly property bool consentView: voice.step === VoiceProfile.Consent
    readonly property bool recordingView: voice.step === VoiceProfile.Recording
    readonly property bool retryView: voice.step === VoiceProfile.Rejected
                                      || voice.step === VoiceProfile.Failed
    readonly property bool waitingView: !consentView && !recordingView && !retryView

    objectName: "voiceEnrollDialog"
    width: Math.min(600, (parent ? parent.width : 600) - 2 * AppTheme.spacingL)
    closePolicy: T.Popup.CloseOnEscape
    // Without a title the waiting line sits in the middle of the box.
    topPadding: waitingView ? AppTheme.spacingXl : AppTheme.spacingL
    focus: true
    title: consentView ? AppLocalizations.voiceConsentTitle
           : recordingView ? AppLocalizations.voiceReadAloud
           : retryView ? AppLocalizations.voiceTitle : ""

    function problemText() {
        switch (voice.problem) {
        case VoiceProfile.TooQuiet: return AppLocalizations.voiceProblemQuiet
        case VoiceProfile.TooNoisy: return AppLocalizations.voiceProblemNoisy
        case VoiceProfile.TooLoud: return AppLocalizations.voiceProblemLoud
        case VoiceProfile.Inconsistent: return AppLocalizations.voiceProblemVoices
        default: return AppLocalizations.voiceProblemShort
        }
    }

    Connections {
        target: dialog.voice
        function onProfileChanged() {
            if (dialog.voice.step === VoiceProfile.Ready || dialog.voice.step === VoiceProfile.None) {
                dialog.close()
            }
        }
    }

    // The filled action of the view shown takes the keyboard focus, so Enter
    // or Space answers the view and Tab reaches Cancel.
    function focusAction() {
        if (consentView) {
            agree.forceActiveFocus()
        } else if (recordingView) {
            (finish.enabled ? finish : cancelButton).forceActiveFocus()
        } else if (retryView) {
            tryAgain.forceActiveFocus()
        } else {
            dialog.contentItem.forceActiveFocus()
        }
    }
    onOpened: focusAction()
    // Later, once the new view's buttons are shown (qmllint 6.4 takes
    // Qt.callLater for an untyped property).
    onConsentViewChanged: Qt.callLater(focusAction) // qmllint disable type
    onRecordingViewChanged: Qt.callLater(focusAction) // qmllint disable type
    onRetryViewChanged: Qt.callLater(focusAction) // qmllint disable type

    contentWidth: 520
    contentHeight: views.implicitHeight

    ColumnLayout {
        id: views
        width: dialog.availableWidth

        // Consent
        Label {
            objectName: "voice-consent"
            Layout.fillWidth: true
            visible: dialog.consentView
            text: AppLocalizations.voiceConsentBody
            wrapMode: Text.Wrap
            lineHeight: AppTheme.bodyMediumLineHeight
        }

        // Recording
        ColumnLayout {
            objectName: "voice-recording"
            Layout.fillWidth: true
            visible: dialog.recordingView
            spacing: AppTheme.spacingM

            Label {
                Layout.fillWidth: true
                text: AppLocalizations.voiceReadHint
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: passage.implicitHeight + 2 * AppTheme.spacingM
                radius: AppTheme.fieldRadius
                color: AppTheme.accentTint10
                border.width: AppTheme.hairline
                border.color: AppTheme.accentTint35
                Label {
                    id: passage
                    anchors.fill: parent
                    anchors.margins: AppTheme.spacingM
                    text: AppLocalizations.voicePassage
                    font: AppTheme.bodyLarge
                    lineHeight: AppTheme.bodyLargeLineHeight
                    wrapMode: Text.Wrap
                }
            }
            RowLayout {
                visible: !dialog.voice.started
                spacing: AppTheme.spacingS
                BusyIndicator { running: parent.visible }
                Label { text: AppLocalizations.voiceGettingReady; color: AppTheme.muted }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: dialog.voice.started
                spacing: AppTheme.spacingS
                ProgressBar {
                    objectName: "voice-progress"
                    Layout.fillWidth: true
                    implicitHeight: 8
                    value: dialog.voice.progress
                }
                Label {
                    text: AppLocalizations.voiceProgress(String(dialog.voice.speechSeconds),
                                                         String(dialog.voice.totalSeconds))
                    color: AppTheme.muted
                    font: AppTheme.bodySmall
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: AppTheme.spacingM
                    Label { text: AppLocalizations.voiceMicLevel; font: AppTheme.bodySmall }
                    ProgressBar {
                        objectName: "voice-level"
                        Layout.fillWidth: true
                        implicitHeight: 6
                        value: dialog.voice.meter
                        barColor: dialog.voice.tooQuiet || dialog.voice.tooLoud
                                  ? AppTheme.warning : AppTheme.success
                    }
                }
                Label {
                    objectName: "voice-level-warning"
                    Layout.fillWidth: true
                    visible: dialog.voice.tooQuiet || dialog.voice.tooLoud
                    text: dialog.voice.tooQuiet ? AppLocalizations.voiceTooQuietLive
                                                : AppLocalizations.voiceTooLoudLive
                    color: AppTheme.warning
                    font: AppTheme.bodySmall
                    wrapMode: Text.Wrap
                }
            }
        }

        // Refused or failed
        Label {
            objectName: "voice-retry"
            Layout.fillWidth: true
            visible: dialog.retryView
            text: dialog.voice.step === VoiceProfile.Rejected
                  ? dialog.problemText() : AppLocalizations.voiceFailed(dialog.voice.error)
            wrapMode: Text.Wrap
        }

        // Waiting for the voiceprint
        RowLayout {
            objectName: "voice-waiting"
            visible: dialog.waitingView
            spacing: AppTheme.spacingM
            BusyIndicator { running: parent.visible }
            Label { text: AppLocalizations.voiceMaking }
        }
    }

    footer: DialogActions {
        visible: !dialog.waitingView
        Button {
            id: cancelButton
            objectName: "voice-cancel"
            flat: true
            text: AppLocalizations.voiceCancel
            onClicked: dialog.close()
        }
        Button {
            id: agree
            objectName: "voice-agree"
            visible: dialog.consentView
            text: AppLocalizations.voiceAgree
            onClicked: dialog.voice.record()
        }
        Button {
            id: finish
            objectName: "voice-finish"
            visible: dialog.recordingView
            enabled: dialog.voice.canFinish
            text: AppLocalizations.voiceDone
            onClicked: dialog.voice.finish()
        }
        Button {
            id: tryAgain
            objectName: "voice-try-again"
            visible: dialog.retryView
            text: AppLocalizations.voiceTryAgain
            onClicked: dialog.voice.record()
        }
    }
}
