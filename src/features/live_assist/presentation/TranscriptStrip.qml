pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Style

// The collapsed transcript beside the answers: a narrow strip with the show
// button and the word "Transcript" turned on its side.
Rectangle {
    id: strip
    objectName: "transcriptStrip"
    signal toggle()

    color: AppTheme.fieldFill

    TranscriptToggle {
        id: toggleButton
        anchors.horizontalCenter: parent.horizontalCenter
        y: AppTheme.spacingS
        iconName: "chevronsLeft"
        toolTip: AppLocalizations.liveShowTranscript
        onClicked: strip.toggle()
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        // Turned a quarter clockwise about its centre, its top at the gap.
        y: toggleButton.y + toggleButton.height + AppTheme.spacingS + (width - height) / 2
        rotation: 90
        text: AppLocalizations.liveTranscript
        font: AppTheme.bodySmall
        color: AppTheme.muted
    }
}
