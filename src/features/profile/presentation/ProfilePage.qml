pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Profile
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// The profile screen: what answers, practice questions and listening are
// tuned to. A spinner while the profile loads; then the profile-setup banner
// and the cards, in one list up to 1024 logical pixels of width and in two
// columns above.
Item {
    id: page
    objectName: "ProfilePage"

    required property PageScope scope
    // This visit's screen, taken once: the page keeps it while it fades out.
    property ProfileScreen screen: null
    // The notes as typed, kept here so a change of layout keeps them.
    property string notesText: ""
    // The widest a single list of cards grows.
    readonly property real maxListWidth: 760

    Component.onCompleted: {
        screen = scope.holder;
        if (screen) {
            screen.stayWith(page);
        }
    }

    Connections {
        target: page.screen
        function onNotesArrived(notes) { page.notesText = notes; }
        function onMessageShown(text) {
            SnackBars.hideCurrent();
            SnackBars.show(text);
        }
        function onSkillRemoved(name) {
            SnackBars.hideCurrent();
            SnackBars.showWithAction(AppLocalizations.skillRemoved(name), AppLocalizations.skillUndo,
                                 function() { page.screen.undoSkillRemoval(); });
        }
    }

    BusyIndicator {
        objectName: "profileLoading"
        anchors.centerIn: parent
        visible: running
        running: page.screen !== null && page.screen.loading
    }

    ResponsiveLayout {
        id: layout
        anchors.fill: parent
        visible: page.screen !== null && !page.screen.loading
        compact: singleList
        medium: singleList
        expanded: twoColumns
    }

    Component {
        id: singleList

        Flickable {
            id: scroller
            objectName: "profileList"
            contentWidth: width
            contentHeight: list.implicitHeight + 2 * AppTheme.pageMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: list
                width: Math.min(page.maxListWidth, scroller.width - 2 * AppTheme.pageMargin)
                x: (scroller.width - width) / 2
                y: AppTheme.pageMargin
                spacing: AppTheme.spacingL

                ProfileSetupBanner { width: list.width; hasResume: page.screen.hasResume }
                ExperienceField { width: list.width; screen: page.screen }
                ResumeCard { width: list.width; screen: page.screen }
                NotesCard {
                    width: list.width
                    screen: page.screen
                    text: page.notesText
                    onEdited: (text) => page.notesText = text
                }
                StoriesCard { width: list.width; screen: page.screen }
                VoiceProfileCard { width: list.width }
                ListeningCard { width: list.width; screen: page.screen }
            }
        }
    }

    Component {
        id: twoColumns

        Flickable {
            id: scroller
            objectName: "profileColumns"
            contentWidth: width
            contentHeight: content.implicitHeight + 2 * AppTheme.pageMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                x: AppTheme.pageMargin
                y: AppTheme.pageMargin
                width: scroller.width - 2 * AppTheme.pageMargin
                spacing: AppTheme.spacingL

                readonly property real columnWidth: (width - AppTheme.spacingL) / 2

                ProfileSetupBanner { width: content.width; hasResume: page.screen.hasResume }

                Row {
                    spacing: AppTheme.spacingL

                    Column {
                        objectName: "profileFirstColumn"
                        width: content.columnWidth
                        spacing: AppTheme.spacingL
                        ExperienceField { width: content.columnWidth; screen: page.screen }
                        ResumeCard { width: content.columnWidth; screen: page.screen }
                        NotesCard {
                            width: content.columnWidth
                            screen: page.screen
                            text: page.notesText
                            onEdited: (text) => page.notesText = text
                        }
                    }

                    Column {
                        objectName: "profileSecondColumn"
                        width: content.columnWidth
                        spacing: AppTheme.spacingL
                        StoriesCard { width: content.columnWidth; screen: page.screen }
                        VoiceProfileCard { width: content.columnWidth }
                        ListeningCard { width: content.columnWidth; screen: page.screen }
                    }
                }
            }
        }
    }
}
