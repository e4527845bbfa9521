pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Ui
import Tandiq.Style

// One past practice day: when it started, its report (or a way to write it),
// and every question with its answer and feedback.
VisitPage {
    id: page
    objectName: "PracticeDayPage"

    readonly property PracticeDay day: visit as PracticeDay
    readonly property real maxContentWidth: AppTheme.contentMaxWidth

    Connections {
        target: page.day
        function onMessageShown(message) {
            SnackBars.hideCurrent();
            SnackBars.show(message);
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: page.day.loading
        running: visible
    }

    Label {
        objectName: "dayMissing"
        visible: !page.day.loading && !page.day.hasSession
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * AppTheme.pageMargin)
        horizontalAlignment: Text.AlignHCenter
        text: page.day.loadError.length > 0 ? page.day.loadError : AppLocalizations.practiceDayGone
        wrapMode: Text.Wrap
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: page.day.hasSession
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * AppTheme.pageMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // The report and the answers have no controls: Tab stops at the
        // page itself, whose keys then scroll it. Nothing else gives a
        // Flickable the focus, so its focus always came from the keyboard.
        activeFocusOnTab: true
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        FocusRing {
            objectName: "dayFocusRing"
            parent: scroller
            anchors.margins: AppTheme.focusRingWidth
            shown: scroller.activeFocus
        }

        KeepFocusInView {
            id: focusKeeper
            flickable: scroller
        }

        Column {
            id: content
            width: Math.min(page.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: AppTheme.pageMargin
            spacing: AppTheme.spacingXl

            Label {
                objectName: "pageTitle"
                width: parent.width
                text: AppLocalizations.dateYMMMEdWithTime(page.day.startedAt)
                font: AppTheme.headlineSmall
                wrapMode: Text.Wrap
            }

            ReportView {
                objectName: "reportView"
                visible: page.day.hasReport
                width: parent.width
                summary: page.day.reportSummary
                lines: page.day.reportLines
            }

            Button {
                objectName: "generateReport"
                visible: !page.day.hasReport
                iconName: "summary"
                iconBusy: page.day.generating
                enabled: !page.day.generating
                text: AppLocalizations.practiceGenerateReport
                onClicked: page.day.generateReport()
            }

            Repeater {
                model: page.day.questions
                delegate: DayQuestion {
                    width: content.width
                }
            }
        }
    }
}
