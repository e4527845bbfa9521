pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style

// A practice session's waiting phases: for a question, or for the report.
Row {
    id: waiting
    objectName: "waiting"

    required property PracticeSessionViewModel session

    visible: session.phase === PracticeSessionViewModel.LoadingQuestion
             || session.phase === PracticeSessionViewModel.Finishing
    spacing: AppTheme.spacingM

    BusyIndicator {
        running: waiting.visible
        implicitWidth: AppTheme.inlineSpinnerSize
        implicitHeight: AppTheme.inlineSpinnerSize
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: waiting.session.phase === PracticeSessionViewModel.Finishing
              ? AppLocalizations.practiceWritingReport
              : AppLocalizations.practiceLoadingQuestion
        color: AppTheme.muted
    }
}
