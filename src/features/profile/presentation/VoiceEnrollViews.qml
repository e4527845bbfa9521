pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style

// The views of the enrolment dialog, one shown at a time: the consent text,
// the recording with its paragraph, progress and meter, the refusal or
// failure, and the wait for the voiceprint.
ColumnLayout {
    id: views

    required property VoiceProfileView voice
    required property bool consentView
    required property bool recordingView
    required property bool retryView
    required property bool waitingView
    required property string problemText

    // Consent
    Label {
        objectName: "voice-consent"
        Layout.fillWidth: true
        visible: views.consentView
        text: AppLocalizations.voiceConsentBody
        wrapMode: Text.Wrap
        lineHeight: AppTheme.bodyMediumLineHeight
    }

    // Recording
    ColumnLayout {
        objectName: "voice-recording"
        Layout.fillWidth: true
        visible: views.recordingView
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
            visible: !views.voice.started
            spacing: AppTheme.spacingS
            BusyIndicator { running: parent.visible }
            Label { text: AppLocalizations.voiceGettingReady; color: AppTheme.muted }
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: views.voice.started
            spacing: AppTheme.spacingS
            ProgressBar {
                objectName: "voice-progress"
                Layout.fillWidth: true
                implicitHeight: 8
                value: views.voice.progress
            }
            Label {
                text: AppLocalizations.voiceProgress(String(views.voice.speechSeconds),
                                                     String(views.voice.totalSeconds))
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
                    value: views.voice.meter
                    barColor: views.voice.tooQuiet || views.voice.tooLoud
                              ? AppTheme.warning : AppTheme.success
                }
            }
            Label {
                objectName: "voice-level-warning"
                Layout.fillWidth: true
                visible: views.voice.tooQuiet || views.voice.tooLoud
                text: views.voice.tooQuiet ? AppLocalizations.voiceTooQuietLive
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
        visible: views.retryView
        text: views.voice.step === VoiceProfileView.Rejected
              ? views.problemText : AppLocalizations.voiceFailed(views.voice.error)
        wrapMode: Text.Wrap
    }

    // Waiting for the voiceprint
    RowLayout {
        objectName: "voice-waiting"
        visible: views.waitingView
        spacing: AppTheme.spacingM
        BusyIndicator { running: parent.visible }
        Label { text: AppLocalizations.voiceMaking }
    }
}
