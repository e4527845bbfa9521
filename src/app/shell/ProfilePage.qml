pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Mode
import Tandiq.Profile
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// Stands for the profile screen until its feature lands; like the real one it
// shows the profile-setup banner above its content.
PlaceholderPage {
    objectName: "ProfilePage"
    title: AppLocalizations.navProfile

    // The profile is read again on every visit, so the banner's button
    // follows a résumé given meanwhile.
    Component.onCompleted: ProfileResume.load()

    Column {
        width: parent.width
        spacing: AppTheme.spacingL

        ProfileSetupBanner {
            width: parent.width
            hasResume: ProfileResume.hasResume
        }
        VoiceProfileCard {
            width: Math.min(parent.width, 640)
        }
    }
}
