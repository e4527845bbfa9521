pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.Coaching
import Tandiq.History
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Style

// One stored session: its questions with the candidate's answers and their
// reviews, the AI call notes and the full transcript.
VisitPage {
    id: page
    objectName: "SessionDetailPage"

    readonly property SessionDetailView view: visit as SessionDetailView
    readonly property bool showsDetail: !view.loading && view.hasDetail

    BusyIndicator {
        objectName: "detailLoading"
        anchors.centerIn: parent
        running: page.view.loading
        visible: running
    }

    Text {
        objectName: "detailError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, AppTheme.messageMaxWidth)
        visible: !page.view.loading && !page.view.hasDetail
        text: page.view.error
        textFormat: Text.PlainText
        font: AppTheme.bodyLarge
        color: AppTheme.muted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Flickable {
        id: flick
        objectName: "detailScroll"
        anchors.fill: parent
        visible: page.showsDetail
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * AppTheme.pageMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // The keys scroll the page; Tab moves through its controls.
        focus: true
        Keys.onUpPressed: scrollBy(-60)
        Keys.onDownPressed: scrollBy(60)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp) {
                scrollBy(-height * 0.9);
                event.accepted = true;
            } else if (event.key === Qt.Key_PageDown) {
                scrollBy(height * 0.9);
                event.accepted = true;
            }
        }
        function scrollBy(delta) {
            contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta));
        }

        KeepFocusInView {
            flickable: flick
        }

        Column {
            id: column
            x: AppTheme.pageMargin
            y: AppTheme.pageMargin
            width: Math.min(flick.width - 2 * AppTheme.pageMargin, AppTheme.detailMaxWidth)
            spacing: AppTheme.spacingXl

            Row {
                spacing: AppTheme.spacingS
                IconButton {
                    objectName: "backToHistory"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "arrowBack"
                    toolTip: AppLocalizations.historyBack
                    Accessible.name: AppLocalizations.historyBack
                    onClicked: page.scope.go("/history")
                }
                Text {
                    objectName: "detailTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.view.title
                    textFormat: Text.PlainText
                    font: AppTheme.headlineSmall
                    color: AppTheme.text
                }
            }

            CoachingReportCard {
                width: column.width
                shown: page.view.reportShown
                message: page.view.reportMessage
                busy: page.view.reportBusy
                failed: page.view.reportFailed
                score: page.view.reportScore
                scoreHigh: page.view.reportScoreHigh
                fixes: page.view.reportFixes
                onRetryClicked: page.view.retry()
            }

            SessionQuestions {
                width: column.width
                entries: page.view.questions
            }

            SessionNotes {
                width: column.width
                view: page.view
            }

            Frame {
                objectName: "fullTranscript"
                width: column.width
                topPadding: AppTheme.spacingM
                bottomPadding: AppTheme.spacingM

                ExpansionTile {
                    width: parent.width
                    title: AppLocalizations.historyFullTranscript
                    Column {
                        width: parent.width
                        spacing: AppTheme.spacingXs
                        Repeater {
                            model: page.view.transcript
                            delegate: SelectableText {
                                objectName: "transcriptLine"
                                required text
                                width: parent.width
                            }
                        }
                    }
                }
            }
        }
    }
}
