pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Shell

// Stands for the screen at this route until its feature lands.
PlaceholderPage {
    objectName: "HistoryPage"
    title: AppLocalizations.navHistory
}
