pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style

// What the voice pipeline is doing, the read-aloud switch and "Type
// instead", side by side and wrapping when narrow.
Flow {
    id: bar

    required property PracticeSessionViewModel session
    readonly property int voice: session.voice

    spacing: AppTheme.spacingM

    Rectangle {
        objectName: "voiceChip"
        height: AppTheme.chipHeight
        width: chipRow.implicitWidth + 2 * AppTheme.spacingM
        radius: height / 2
        color: AppTheme.chipFill
        border.width: AppTheme.hairline
        border.color: AppTheme.outline

        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: AppTheme.spacingS
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: AppTheme.smallIconSize
                implicitHeight: AppTheme.smallIconSize
                name: bar.voice === PracticeSessionViewModel.VoiceSpeaking ? "voice"
                    : bar.voice === PracticeSessionViewModel.VoicePreparing ? "hourglassTop"
                    : bar.voice === PracticeSessionViewModel.VoiceListening ? "mic"
                    : bar.voice === PracticeSessionViewModel.VoiceFinishing ? "hourglassBottom"
                    : "micOff"
                color: bar.voice === PracticeSessionViewModel.VoiceUnavailable ? AppTheme.error
                     : bar.voice === PracticeSessionViewModel.VoiceOff
                       || bar.voice === PracticeSessionViewModel.VoicePreparing ? AppTheme.muted
                     : AppTheme.accent
            }
            Label {
                objectName: "voiceStatus"
                anchors.verticalCenter: parent.verticalCenter
                font: AppTheme.labelMedium
                text: bar.voice === PracticeSessionViewModel.VoiceSpeaking ? AppLocalizations.practiceReading
                    : bar.voice === PracticeSessionViewModel.VoicePreparing ? AppLocalizations.practiceMicPreparing
                    : bar.voice === PracticeSessionViewModel.VoiceListening ? AppLocalizations.practiceListening
                    : bar.voice === PracticeSessionViewModel.VoiceFinishing ? AppLocalizations.practiceAddingLast
                    : bar.voice === PracticeSessionViewModel.VoiceUnavailable ? AppLocalizations.practiceMicUnavailable
                    : AppLocalizations.practiceMicOff
            }
        }
    }

    IconButton {
        objectName: "muteButton"
        iconName: bar.session.muted ? "speakerOff" : "speakerOn"
        toolTip: bar.session.muted ? AppLocalizations.practiceReadAloud
                                   : AppLocalizations.practiceStopReading
        onClicked: bar.session.toggleMute()
    }

    Switch {
        objectName: "typingSwitch"
        text: AppLocalizations.practiceTypeInstead
        checked: bar.session.typing
        onToggled: bar.session.setTyping(checked)
    }
}
