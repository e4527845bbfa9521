pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style

// A practice session's step that failed, with Retry.
Column {
    id: failure
    objectName: "failed"

    required property PracticeSessionViewModel session

    function takeFocus() {
        retryButton.forceActiveFocus();
    }

    visible: session.phase === PracticeSessionViewModel.Failed
    spacing: AppTheme.spacingM

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: failure.session.failure
        color: AppTheme.error
        wrapMode: Text.Wrap
    }
    Button {
        id: retryButton
        objectName: "retryButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: AppLocalizations.practiceRetry
        onClicked: failure.session.retry()
    }
}
