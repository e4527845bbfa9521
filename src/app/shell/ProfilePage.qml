pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Shell

// Stands for the profile screen until its feature lands; like the real one it
// shows the profile-setup banner above its content.
PlaceholderPage {
    objectName: "ProfilePage"
    title: AppLocalizations.navProfile

    ProfileSetupBanner {
        width: parent.width
    }
}
