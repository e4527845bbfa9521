pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Router
import Tandiq.Style
import Tandiq.Ui

// One spoken practice session: the clock and End on top, then by phase a
// waiting line, the question with the voice bar, the answer field and its
// actions (or the feedback), a failure with Retry, or the report.
Item {
    id: page
    objectName: "PracticeSessionPage"

    required property PageScope scope
    // Null once the visit is over and the page fades out.
    readonly property PracticeSessionViewModel session: scope ? scope.holder as PracticeSessionViewModel : null
    readonly property int phase: session ? session.phase : PracticeSessionViewModel.LoadingQuestion
    readonly property bool showsQuestion: phase === PracticeSessionViewModel.Answering
                                          || phase === PracticeSessionViewModel.Scoring
                                          || phase === PracticeSessionViewModel.Feedback

    // F8 inside the window, for desktops where the global key is not grabbed.
    function pressF8() {
        if (!session) {
            return;
        }
        if (phase === PracticeSessionViewModel.Answering) {
            session.submit(answerField.text);
        } else if (phase === PracticeSessionViewModel.Feedback) {
            session.next();
        }
    }

    // The field shows every new draft with the cursor at the end.
    function showDraft() {
        if (session && answerField.text !== session.draft) {
            answerField.text = session.draft;
            answerField.cursorPosition = answerField.length;
        }
    }

    Shortcut {
        sequence: "F8"
        onActivated: page.pressF8()
    }

    Connections {
        target: page.session
        function onDraftChanged() { page.showDraft(); }
        function onMessage(text) {
            SnackBars.hideCurrent();
            SnackBars.show(text);
        }
        function onVoiceChanged() {
            if (page.session.typing && answerField.enabled) {
                answerField.forceActiveFocus();
            }
        }
        function onPhaseChanged() { page.focusPhase(); }
    }

    // Each phase puts the focus on its main action, so the keyboard goes on
    // from there.
    function focusPhase() {
        if (!session) {
            return;
        }
        if (phase === PracticeSessionViewModel.Answering && session.typing) {
            answerField.forceActiveFocus();
        } else if (phase === PracticeSessionViewModel.Answering) {
            doneButton.forceActiveFocus();
        } else if (phase === PracticeSessionViewModel.Feedback) {
            nextButton.forceActiveFocus();
            // The score below Next is what the step is for.
            focusKeeper.bringIntoView(feedback);
        } else if (phase === PracticeSessionViewModel.Failed) {
            retryButton.forceActiveFocus();
        } else if (phase === PracticeSessionViewModel.Done) {
            backButton.forceActiveFocus();
        }
    }

    Component.onCompleted: {
        showDraft();
        // Once the page is in the window: focus taken while it is being made is lost.
        focusLater.start();
        observer.onAway = function() {
            if (page.session) {
                page.session.appPaused();
            }
        };
        observer.onBack = function() {
            if (page.session) {
                page.session.appResumed();
            }
            return false;
        };
    }

    Timer {
        id: focusLater
        interval: 0
        onTriggered: page.focusPhase()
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
                Layout.preferredHeight: 64
                spacing: AppTheme.spacingS

                Icon {
                    objectName: "timerIcon"
                    name: "timer"
                    color: page.session && page.session.timeUp ? AppTheme.accent : AppTheme.muted
                    implicitWidth: AppTheme.iconSize
                    implicitHeight: AppTheme.iconSize
                }
                Label {
                    objectName: "clock"
                    text: !page.session ? "" : page.session.timeUp ? AppLocalizations.practiceTimeUp
                                                                    : page.session.clock
                    font: AppTheme.titleMedium
                }
                Label {
                    objectName: "answeredCount"
                    Layout.leftMargin: AppTheme.spacingS
                    text: AppLocalizations.practiceAnswered(page.session ? page.session.answeredCount : 0)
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
                    width: Math.min(body.width - 2 * AppTheme.pageMargin, 760)
                    spacing: AppTheme.spacingL

                    // Waiting for a question or for the report.
                    Row {
                        objectName: "waiting"
                        visible: page.phase === PracticeSessionViewModel.LoadingQuestion
                                 || page.phase === PracticeSessionViewModel.Finishing
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: AppTheme.spacingM
                        BusyIndicator {
                            running: parent.visible
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.phase === PracticeSessionViewModel.Finishing
                                  ? AppLocalizations.practiceWritingReport
                                  : AppLocalizations.practiceLoadingQuestion
                            color: AppTheme.muted
                        }
                    }

                    // A step that failed, with Retry.
                    Column {
                        objectName: "failed"
                        visible: page.phase === PracticeSessionViewModel.Failed
                        width: parent.width
                        spacing: AppTheme.spacingM
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: page.session ? page.session.failure : ""
                            color: AppTheme.error
                            wrapMode: Text.Wrap
                        }
                        Button {
                            id: retryButton
                            objectName: "retryButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: AppLocalizations.practiceRetry
                            onClicked: page.session.retry()
                        }
                    }

                    // The report, then the way back.
                    Column {
                        objectName: "report"
                        visible: page.phase === PracticeSessionViewModel.Done
                        width: parent.width
                        spacing: AppTheme.spacingXl
                        ReportView {
                            visible: page.session !== null && page.session.hasReport
                            width: parent.width
                            summary: page.session ? page.session.reportSummary : ""
                            lines: page.session ? page.session.reportLines : null
                        }
                        Button {
                            id: backButton
                            objectName: "backButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: AppLocalizations.practiceBack
                            onClicked: Router.go("/practice")
                        }
                    }

                    // The question being answered, scored or fed back.
                    Column {
                        objectName: "questionView"
                        visible: page.showsQuestion
                        width: parent.width
                        spacing: AppTheme.spacingL

                        LitCard {
                            width: parent.width
                            implicitHeight: questionColumn.implicitHeight + 2 * padding
                            Column {
                                id: questionColumn
                                width: parent.width
                                spacing: AppTheme.spacingS
                                Label {
                                    objectName: "questionSkill"
                                    text: page.session ? page.session.skill : ""
                                    font: AppTheme.labelMedium
                                    color: AppTheme.accent
                                }
                                Label {
                                    objectName: "questionText"
                                    width: parent.width
                                    text: page.session ? page.session.question : ""
                                    font: AppTheme.bodyLarge
                                    lineHeight: AppTheme.bodyLargeLineHeight
                                    wrapMode: Text.Wrap
                                }
                            }
                        }

                        VoiceBar {
                            width: parent.width
                            session: page.session
                        }

                        ScrollView {
                            id: answerScroll
                            width: parent.width
                            readonly property real lineHeight: answerMetrics.lineSpacing
                            readonly property real framing: answerField.topPadding + answerField.bottomPadding
                            height: Math.min(Math.max(answerField.implicitHeight, 4 * lineHeight + framing),
                                             12 * lineHeight + framing)

                            FontMetrics {
                                id: answerMetrics
                                font: answerField.font
                            }

                            TextArea {
                                id: answerField
                                objectName: "answerField"
                                enabled: page.phase === PracticeSessionViewModel.Answering
                                placeholderText: page.session && page.session.voice === PracticeSessionViewModel.VoiceListening
                                                 ? AppLocalizations.practiceSpeakHint
                                                 : AppLocalizations.practiceTypeHint
                                onTextChanged: if (page.session) page.session.updateDraft(text)
                                // Tab leaves the field; Ctrl+Enter is Done.
                                Keys.onTabPressed: function(event) {
                                    nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = true;
                                }
                                Keys.onBacktabPressed: function(event) {
                                    nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason);
                                    event.accepted = true;
                                }
                                Keys.onReturnPressed: function(event) {
                                    if (event.modifiers & Qt.ControlModifier) {
                                        page.pressF8();
                                    } else {
                                        event.accepted = false;
                                    }
                                }
                            }
                        }

                        // Checking the answer.
                        Row {
                            objectName: "checking"
                            visible: page.phase === PracticeSessionViewModel.Scoring
                            spacing: AppTheme.spacingM
                            BusyIndicator {
                                running: parent.visible
                                implicitWidth: 24
                                implicitHeight: 24
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: AppLocalizations.practiceChecking
                                color: AppTheme.muted
                            }
                        }

                        Row {
                            visible: page.phase === PracticeSessionViewModel.Answering
                            spacing: AppTheme.spacingS
                            Button {
                                id: doneButton
                                objectName: "doneButton"
                                text: AppLocalizations.practiceDone
                                onClicked: page.session.submit(answerField.text)
                            }
                            Button {
                                objectName: "skipButton"
                                flat: true
                                text: AppLocalizations.practiceSkip
                                onClicked: page.session.skip()
                            }
                        }

                        Column {
                            id: feedback
                            visible: page.phase === PracticeSessionViewModel.Feedback
                                     && page.session !== null && page.session.hasFeedback
                            width: parent.width
                            spacing: AppTheme.spacingL
                            Button {
                                id: nextButton
                                objectName: "nextButton"
                                text: page.session && page.session.timeUp ? AppLocalizations.practiceSeeReport
                                                                          : AppLocalizations.practiceNext
                                onClicked: page.session.next()
                            }
                            FeedbackCard {
                                objectName: "feedbackCard"
                                width: parent.width
                                score: page.session ? page.session.score : 0
                                good: page.session ? page.session.good : []
                                missed: page.session ? page.session.missed : []
                            }
                        }
                    }
                }
            }
        }
    }
}
