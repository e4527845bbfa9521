pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style

// The profile screen's first-step banner: shown while the profile-setup flag
// is true, nothing (and no room) otherwise. Its button reads "Continue" once
// the profile has a résumé, "Skip for now" before; it ends the step and asks
// to go home (`stepEnded`), where the redirect leads on to the mode's page,
// or to the mode picker when no mode is set.
Item {
    id: banner
    objectName: "profileSetupBanner"

    // Whether the profile the profile screen loaded has a résumé.
    property bool hasResume: false

    signal stepEnded()

    visible: ProfileSetup.needed
    implicitHeight: visible ? card.implicitHeight : 0

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: row.implicitHeight + 2 * row.anchors.margins
        radius: AppTheme.cardRadius
        color: AppTheme.accentTint10
        border.width: AppTheme.hairline
        border.color: AppTheme.accentTint35

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: AppTheme.spacingL
            spacing: AppTheme.spacingL

            Label {
                Layout.fillWidth: true
                text: AppLocalizations.setupBannerText
                wrapMode: Text.Wrap
            }

            Button {
                objectName: "setupButton"
                text: banner.hasResume ? AppLocalizations.setupContinue : AppLocalizations.setupSkip
                onClicked: {
                    ProfileSetup.finish();
                    banner.stepEnded();
                }
            }
        }
    }
}
