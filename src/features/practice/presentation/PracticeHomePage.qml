pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Ui

// Stands for the screen at this route until its feature lands.
PlaceholderPage {
    objectName: "PracticeHomePage"
    title: AppLocalizations.practiceTodayTitle
}
