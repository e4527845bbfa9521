pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// The profile screen: what answers, practice questions and listening are
// tuned to. A spinner while the profile loads; then the profile-setup banner
// and the cards, in one list up to 1024 logical pixels of width and in two
// columns above.
VisitPage {
    id: page
    objectName: "ProfilePage"

    readonly property ProfileScreen screen: visit as ProfileScreen
    // The widest a single list of cards grows.
    readonly property real maxListWidth: AppTheme.cardColumnMaxWidth

    // The setup banner ended the first step: home, where the redirect leads
    // on.
    function endSetup() {
        scope.go("/");
    }

    Component.onCompleted: {
        if (screen.notesFilled) {
            notesCard.text = screen.filledNotes;
        }
    }

    Connections {
        target: page.screen
        function onNotesArrived(notes) { notesCard.text = notes; }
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

    // The cards, made once for the visit; each layout places them with
    // LayoutSlot, so a change of layout keeps what they hold.
    Item {
        visible: false

        ExperienceField { id: experienceField; screen: page.screen }
        ResumeCard { id: resumeCard; screen: page.screen }
        NotesCard { id: notesCard; screen: page.screen }
        StoriesCard { id: storiesCard; screen: page.screen }
        VoiceProfileCard { id: voiceCard; voice: page.screen.voice }
        ListeningCard { id: listeningCard; screen: page.screen }
    }

    BusyIndicator {
        objectName: "profileLoading"
        anchors.centerIn: parent
        visible: running
        running: page.screen.loading
    }

    ResponsiveLayout {
        id: layout
        anchors.fill: parent
        visible: !page.screen.loading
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
            Keys.onPressed: event => focusKeeper.scrollByKey(event)

            KeepFocusInView {
                id: focusKeeper
                flickable: scroller
            }

            Column {
                id: list
                width: Math.min(page.maxListWidth, scroller.width - 2 * AppTheme.pageMargin)
                x: (scroller.width - width) / 2
                y: AppTheme.pageMargin
                spacing: AppTheme.spacingL

                ProfileSetupBanner {
                    width: list.width
                    hasResume: page.screen.hasResume
                    onStepEnded: page.endSetup()
                }
                LayoutSlot { width: list.width; content: experienceField }
                LayoutSlot { width: list.width; content: resumeCard }
                LayoutSlot { width: list.width; content: notesCard }
                LayoutSlot { width: list.width; content: storiesCard }
                LayoutSlot { width: list.width; content: voiceCard }
                LayoutSlot { width: list.width; content: listeningCard }
            }
        }
    }

    Component {
        id: twoColumns

        Flickable {
            id: scroller
            objectName: "profileColumns"
            contentWidth: width
            contentHeight: columns.implicitHeight + 2 * AppTheme.pageMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Keys.onPressed: event => focusKeeper.scrollByKey(event)

            KeepFocusInView {
                id: focusKeeper
                flickable: scroller
            }

            Column {
                id: columns
                x: AppTheme.pageMargin
                y: AppTheme.pageMargin
                width: scroller.width - 2 * AppTheme.pageMargin
                spacing: AppTheme.spacingL

                readonly property real columnWidth: (width - AppTheme.spacingL) / 2

                ProfileSetupBanner {
                    width: columns.width
                    hasResume: page.screen.hasResume
                    onStepEnded: page.endSetup()
                }

                Row {
                    spacing: AppTheme.spacingL

                    Column {
                        objectName: "profileFirstColumn"
                        width: columns.columnWidth
                        spacing: AppTheme.spacingL
                        LayoutSlot { width: columns.columnWidth; content: experienceField }
                        LayoutSlot { width: columns.columnWidth; content: resumeCard }
                        LayoutSlot { width: columns.columnWidth; content: notesCard }
                    }

                    Column {
                        objectName: "profileSecondColumn"
                        width: columns.columnWidth
                        spacing: AppTheme.spacingL
                        LayoutSlot { width: columns.columnWidth; content: storiesCard }
                        LayoutSlot { width: columns.columnWidth; content: voiceCard }
                        LayoutSlot { width: columns.columnWidth; content: listeningCard }
                    }
                }
            }
        }
    }
}
