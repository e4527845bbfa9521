pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Style

// The collapsed transcript below the answers: one line with the show button.
Item {
    id: bar
    objectName: "transcriptToggleBar"
    signal toggle()

    implicitHeight: toggleButton.implicitHeight
    height: implicitHeight

    Label {
        x: AppTheme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        text: AppLocalizations.liveTranscript
        font: AppTheme.bodySmall
        color: AppTheme.muted
    }
    TranscriptToggle {
        id: toggleButton
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.spacingXs
        iconName: "chevronsUp"
        toolTip: AppLocalizations.liveShowTranscript
        onClicked: bar.toggle()
    }
}
