pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style
import Tandiq.Ui

// A practice session's question phases: the question being answered (with
// the voice bar, the answer field and Done or Skip), being checked, or fed
// back (Next above the score).
Column {
    id: question
    objectName: "questionView"

    required property PracticeSessionViewModel session
    readonly property int phase: session.phase
    // The question asked and the feedback, which the page brings into view
    // when they show.
    readonly property Item prompt: promptCard
    readonly property Item feedback: feedbackColumn

    visible: phase === PracticeSessionViewModel.Answering
             || phase === PracticeSessionViewModel.Scoring
             || phase === PracticeSessionViewModel.Feedback
    spacing: AppTheme.spacingL

    // F8 inside the window (for desktops where the global key is not
    // grabbed) and Ctrl+Enter in the field: Done while answering, Next on
    // the feedback.
    function pressF8() {
        if (session.phase === PracticeSessionViewModel.Answering) {
            session.submit(answerField.text);
        } else if (session.phase === PracticeSessionViewModel.Feedback) {
            session.next();
        }
    }

    // The field shows every new draft with the cursor at the end.
    function showDraft() {
        if (answerField.text !== session.draft) {
            answerField.text = session.draft;
            answerField.cursorPosition = answerField.length;
        }
    }

    // The phase's main action takes the focus, so the keyboard goes on from
    // there.
    function takeFocus() {
        if (session.phase === PracticeSessionViewModel.Answering && session.typing) {
            answerField.forceActiveFocus();
        } else if (session.phase === PracticeSessionViewModel.Answering) {
            doneButton.forceActiveFocus();
        } else if (session.phase === PracticeSessionViewModel.Feedback) {
            nextButton.forceActiveFocus();
        }
    }

    Component.onCompleted: showDraft()

    Connections {
        target: question.session
        function onDraftChanged() { question.showDraft(); }
        function onVoiceChanged() {
            if (question.session.typing && answerField.enabled) {
                answerField.forceActiveFocus();
            }
        }
    }

    LitCard {
        id: promptCard
        width: parent.width
        implicitHeight: questionColumn.implicitHeight + 2 * padding
        Column {
            id: questionColumn
            width: parent.width
            spacing: AppTheme.spacingS
            Label {
                objectName: "questionSkill"
                text: question.session.skill
                font: AppTheme.labelMedium
                color: AppTheme.accent
            }
            Label {
                objectName: "questionText"
                width: parent.width
                text: question.session.question
                font: AppTheme.bodyLarge
                lineHeight: AppTheme.bodyLargeLineHeight
                wrapMode: Text.Wrap
            }
        }
    }

    VoiceBar {
        width: parent.width
        session: question.session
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
            enabled: question.phase === PracticeSessionViewModel.Answering
            placeholderText: question.session.voice === PracticeSessionViewModel.VoiceListening
                             ? AppLocalizations.practiceSpeakHint
                             : AppLocalizations.practiceTypeHint
            onTextChanged: question.session.updateDraft(text)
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
                    question.pressF8();
                } else {
                    event.accepted = false;
                }
            }
        }
    }

    // Checking the answer.
    Row {
        objectName: "checking"
        visible: question.phase === PracticeSessionViewModel.Scoring
        spacing: AppTheme.spacingM
        BusyIndicator {
            running: parent.visible
            implicitWidth: AppTheme.inlineSpinnerSize
            implicitHeight: AppTheme.inlineSpinnerSize
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: AppLocalizations.practiceChecking
            color: AppTheme.muted
        }
    }

    Row {
        visible: question.phase === PracticeSessionViewModel.Answering
        spacing: AppTheme.spacingS
        Button {
            id: doneButton
            objectName: "doneButton"
            text: AppLocalizations.practiceDone
            onClicked: question.session.submit(answerField.text)
        }
        Button {
            objectName: "skipButton"
            flat: true
            text: AppLocalizations.practiceSkip
            onClicked: question.session.skip()
        }
    }

    Column {
        id: feedbackColumn
        visible: question.phase === PracticeSessionViewModel.Feedback && question.session.hasFeedback
        width: parent.width
        spacing: AppTheme.spacingL
        Button {
            id: nextButton
            objectName: "nextButton"
            text: question.session.timeUp ? AppLocalizations.practiceSeeReport
                                          : AppLocalizations.practiceNext
            onClicked: question.session.next()
        }
        FeedbackCard {
            objectName: "feedbackCard"
            width: parent.width
            score: question.session.score
            good: question.session.good
            missed: question.session.missed
        }
    }
}
