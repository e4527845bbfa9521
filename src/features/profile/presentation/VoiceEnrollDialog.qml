pragma ComponentBehavior: Bound
import QtQuick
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

    required property VoiceProfileView voice

    readonly property bool consentView: voice.step === VoiceProfileView.Consent
    readonly property bool recordingView: voice.step === VoiceProfileView.Recording
    readonly property bool retryView: voice.step === VoiceProfileView.Rejected
                                      || voice.step === VoiceProfileView.Failed
    readonly property bool waitingView: !consentView && !recordingView && !retryView

    objectName: "voiceEnrollDialog"

    width: Math.min(600, (overlay ? overlay.width : 600) - 2 * AppTheme.spacingL)
    closePolicy: T.Popup.CloseOnEscape
    // Without a title the waiting line sits in the middle of the box.
    topPadding: waitingView ? AppTheme.spacingXl : AppTheme.spacingL
    focus: true
    title: consentView ? AppLocalizations.voiceConsentTitle
           : recordingView ? AppLocalizations.voiceReadAloud
           : retryView ? AppLocalizations.voiceTitle : ""
    iconName: consentView ? "privacy" : retryView ? "micOff" : ""

    function problemText() {
        switch (voice.problem) {
        case VoiceProfileView.TooQuiet: return AppLocalizations.voiceProblemQuiet
        case VoiceProfileView.TooNoisy: return AppLocalizations.voiceProblemNoisy
        case VoiceProfileView.TooLoud: return AppLocalizations.voiceProblemLoud
        case VoiceProfileView.Inconsistent: return AppLocalizations.voiceProblemVoices
        default: return AppLocalizations.voiceProblemShort
        }
    }

    Connections {
        target: dialog.voice
        function onProfileChanged() {
            if (dialog.voice.step === VoiceProfileView.Ready || dialog.voice.step === VoiceProfileView.None) {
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

    VoiceEnrollViews {
        width: parent.width
        voice: dialog.voice
        consentView: dialog.consentView
        recordingView: dialog.recordingView
        retryView: dialog.retryView
        waitingView: dialog.waitingView
        problemText: dialog.problemText()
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
