pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style

// The one-line notice of the answer review after a session: running, or
// ready (with its score when it has one) and a way to open it, which the
// page opens (`openRequested`).
Item {
    id: notice

    signal openRequested()

    readonly property bool shows: LiveAssist.reviewing || LiveAssist.reviewReady
    readonly property string readyText: LiveAssist.reviewHasScore
                                        ? AppLocalizations.coachLiveReady(LiveAssist.reviewScore.toFixed(1))
                                        : AppLocalizations.coachReviewReady

    implicitHeight: LiveAssist.reviewing ? running.implicitHeight : Math.max(ready.implicitHeight, open.implicitHeight)

    Label {
        id: running
        objectName: "reviewRunning"
        visible: LiveAssist.reviewing
        width: parent.width
        text: AppLocalizations.coachReviewing
        font: AppTheme.bodySmall
        color: AppTheme.muted
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Label {
        id: ready
        objectName: "reviewReady"
        visible: !LiveAssist.reviewing && LiveAssist.reviewReady
        width: Math.min(implicitWidth, parent.width - open.width - AppTheme.spacingXs)
        anchors.verticalCenter: open.verticalCenter
        text: notice.readyText
        font: AppTheme.bodySmall
        color: AppTheme.accent
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Button {
        id: open
        objectName: "reviewOpen"
        visible: ready.visible
        flat: true
        x: ready.width + AppTheme.spacingXs
        topPadding: 2
        bottomPadding: 2
        leftPadding: AppTheme.spacingS
        rightPadding: AppTheme.spacingS
        background.implicitHeight: 0
        text: AppLocalizations.coachOpen
        onClicked: notice.openRequested()
    }
}
