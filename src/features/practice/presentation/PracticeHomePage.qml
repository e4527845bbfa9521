pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Ui
import Tandiq.Style

// Today's practice: the streak and weak points, the technical skills with the
// key skills, the session length and the start of today's session.
VisitPage {
    id: page
    objectName: "PracticeHomePage"

    readonly property PracticeHomeView home: visit as PracticeHomeView
    // The session's page stacks over this one: back on top, the streak and
    // weak points it changed are read again.
    onEnabledChanged: if (enabled) home.reload()
    readonly property real maxContentWidth: AppTheme.contentMaxWidth

    Connections {
        target: page.home
        function onMessageShown(message) {
            SnackBars.hideCurrent();
            SnackBars.show(message);
        }
        function onStarted(sessionId, minutes) {
            page.scope.go("/practice/session/" + sessionId + "?minutes=" + minutes);
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: page.home.loading
        running: visible
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !page.home.loading
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * AppTheme.pageMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: scroller
        }

        Column {
            id: content
            width: Math.min(page.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: AppTheme.pageMargin
            spacing: AppTheme.spacingL

            readonly property bool hasSkills: page.home.skillCount > 0

            Column {
                width: parent.width
                spacing: AppTheme.spacingS
                Label {
                    objectName: "pageTitle"
                    width: parent.width
                    text: AppLocalizations.practiceTodayTitle
                    font: AppTheme.headlineSmall
                    wrapMode: Text.Wrap
                }
                Label {
                    width: parent.width
                    text: AppLocalizations.practiceIntro
                    color: AppTheme.muted
                    wrapMode: Text.Wrap
                    lineHeight: AppTheme.bodyMediumLineHeight
                }
            }

            LitCard {
                objectName: "noSkills"
                visible: !content.hasSkills
                width: parent.width
                implicitHeight: noSkills.implicitHeight + 2 * padding
                Column {
                    id: noSkills
                    width: parent.width
                    spacing: AppTheme.spacingM
                    Label {
                        width: parent.width
                        text: AppLocalizations.practiceNeedsResume
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "goToProfile"
                        text: AppLocalizations.practiceGoToProfile
                        onClicked: page.scope.go("/profile")
                    }
                }
            }

            Flow {
                objectName: "progress"
                visible: content.hasSkills
                width: parent.width
                spacing: AppTheme.spacingXl
                Row {
                    spacing: AppTheme.spacingS
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: AppTheme.iconSize
                        height: AppTheme.iconSize
                        name: "flame"
                        color: AppTheme.accent
                    }
                    Label {
                        objectName: "streakText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppLocalizations.practiceStreak(page.home.streak)
                        font: AppTheme.labelLarge
                    }
                }
                Row {
                    spacing: AppTheme.spacingS
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: AppTheme.iconSize
                        height: AppTheme.iconSize
                        name: "flag"
                        color: AppTheme.accent
                    }
                    Label {
                        objectName: "weakPointsText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppLocalizations.practiceWeakOpen(page.home.openWeakPoints)
                        font: AppTheme.labelLarge
                    }
                }
            }

            SkillsSection {
                objectName: "skillsSection"
                visible: content.hasSkills
                width: parent.width
                home: page.home
            }

            SessionLengthChoice {
                visible: content.hasSkills
                width: parent.width
                lengths: page.home.sessionLengths
                minutes: page.home.minutes
                onChosen: minutes => page.home.setMinutes(minutes)
            }

            Button {
                objectName: "startSession"
                visible: content.hasSkills
                iconName: "play"
                text: AppLocalizations.practiceStart
                enabled: page.home.canStart
                onClicked: page.home.start()
            }

            Label {
                objectName: "lastSession"
                visible: page.home.hasLastSession
                width: parent.width
                text: AppLocalizations.practiceLast(AppLocalizations.dateYMMMd(page.home.lastStartedAt),
                                                    page.home.lastAverage)
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
        }
    }
}
