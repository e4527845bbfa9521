pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Style
import Tandiq.Ui

// One spoken practice session: the clock and End on top, then the phase's
// view: a waiting line, the question with the voice bar, the answer field
// and its actions (or the feedback), a failure with Retry, or the report.
VisitPage {
    id: page
    objectName: "PracticeSessionPage"

    readonly property PracticeSessionViewModel session: visit as PracticeSessionViewModel
    readonly property int phase: session.phase
    // A question (or its feedback) arrived since the focus last followed the
    // phase; a message alone changes the phase too.
    property bool questionArrived: true

    Shortcut {
        sequence: "F8"
        onActivated: if (page.visiting) question.pressF8()
    }

    Connections {
        target: page.session
        function onMessageShown(text) {
            SnackBars.hideCurrent();
            SnackBars.show(text);
        }
        // Once every view has followed the new phase.
        function onPhaseChanged() { Qt.callLater(page.focusPhase); } // qmllint disable type
        function onQuestionChanged() { page.questionArrived = true; }
    }

    // Each phase puts the focus on its main action, so the keyboard goes on
    // from there; a page still hidden (before its fade-in starts) waits to
    // be shown, when the control can be brought into view.
    function focusPhase() {
        if (!visiting || !visible) {
            return;
        }
        const newQuestion = questionArrived;
        questionArrived = false;
        if (phase === PracticeSessionViewModel.Failed) {
            failure.takeFocus();
        } else if (phase === PracticeSessionViewModel.Done) {
            report.takeFocus();
        } else {
            question.takeFocus();
            if (phase === PracticeSessionViewModel.Feedback) {
                // The score below Next is what the step is for.
                focusKeeper.bringIntoView(question.feedback);
            } else if (phase === PracticeSessionViewModel.Answering && newQuestion) {
                // A question starts with the question read: in a window too
                // low for it and the focused action, the action waits below.
                focusKeeper.bringIntoView(question.prompt);
            }
        }
    }

    onVisibleChanged: if (visible) focusPhase()

    Component.onCompleted: {
        // Once the page is in the window: focus taken while it is being made
        // is lost. (qmllint 6.4 takes Qt.callLater for an untyped property:
        // its warning is switched off on the call.)
        Qt.callLater(page.focusPhase); // qmllint disable type
        observer.onAway = function() {
            if (page.visiting) {
                page.session.appPaused();
            }
        };
        observer.onBack = function() {
            if (page.visiting) {
                page.session.appResumed();
            }
            return false;
        };
    }

    AwayObserver {
        id: observer
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                id: topBar
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.pageMargin
                Layout.rightMargin: AppTheme.pageMargin
                Layout.preferredHeight: AppTheme.pageBarHeight
                spacing: AppTheme.spacingS

                Icon {
                    objectName: "timerIcon"
                    name: "timer"
                    color: page.session.timeUp ? AppTheme.accent : AppTheme.muted
                    implicitWidth: AppTheme.iconSize
                    implicitHeight: AppTheme.iconSize
                }
                Label {
                    objectName: "clock"
                    text: page.session.timeUp ? AppLocalizations.practiceTimeUp : page.session.clock
                    font: AppTheme.titleMedium
                }
                Label {
                    objectName: "answeredCount"
                    Layout.leftMargin: AppTheme.spacingS
                    text: AppLocalizations.practiceAnswered(page.session.answeredCount)
                    font: AppTheme.labelMedium
                    color: AppTheme.muted
                }
                Item { Layout.fillWidth: true }
                OutlinedButton {
                    objectName: "endButton"
                    visible: page.phase !== PracticeSessionViewModel.Done
                    enabled: page.phase !== PracticeSessionViewModel.Finishing
                    text: AppLocalizations.practiceEnd
                    onClicked: page.session.endEarly()
                }
            }

            Divider { Layout.fillWidth: true }

            Flickable {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: content.height + 2 * AppTheme.pageMargin
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Keys.onPressed: event => focusKeeper.scrollByKey(event)

                KeepFocusInView {
                    id: focusKeeper
                    flickable: body
                }

                Column {
                    id: content
                    x: (body.width - width) / 2
                    y: AppTheme.pageMargin
                    width: Math.min(body.width - 2 * AppTheme.pageMargin, AppTheme.cardColumnMaxWidth)
                    spacing: AppTheme.spacingL

                    SessionWaiting {
                        anchors.horizontalCenter: parent.horizontalCenter
                        session: page.session
                    }

                    SessionFailure {
                        id: failure
                        width: parent.width
                        session: page.session
                    }

                    SessionReport {
                        id: report
                        width: parent.width
                        session: page.session
                        onBackRequested: page.scope.go("/practice")
                    }

                    SessionQuestion {
                        id: question
                        width: parent.width
                        session: page.session
                    }
                }
            }
        }
    }
}
