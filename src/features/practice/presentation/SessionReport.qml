pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style

// A finished practice session: its report, then the way back.
Column {
    id: report
    objectName: "report"

    required property PracticeSessionViewModel session

    signal backRequested()

    function takeFocus() {
        backButton.forceActiveFocus();
    }

    visible: session.phase === PracticeSessionViewModel.Done
    spacing: AppTheme.spacingXl

    ReportView {
        visible: report.session.hasReport
        width: parent.width
        summary: report.session.reportSummary
        lines: report.session.reportLines
    }
    Button {
        id: backButton
        objectName: "backButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: AppLocalizations.practiceBack
        onClicked: report.backRequested()
    }
}
