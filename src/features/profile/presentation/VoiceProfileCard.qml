pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The voice profile's place on the profile page; its enrolment lands with
// the voice-profile screen.
LitCard {
    id: card
    objectName: "voiceProfileCard"

    Label {
        width: parent.width
        text: AppLocalizations.voiceTitle
        font: AppTheme.titleMedium
    }
}
