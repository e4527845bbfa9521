pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Style

// The past practice sessions, newest first; each opens its day.
VisitPage {
    id: page
    objectName: "PracticeHistoryPage"

    readonly property PracticeHistory history: visit as PracticeHistory
    readonly property real maxContentWidth: AppTheme.contentMaxWidth

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: page.history.loading
        running: visible
    }

    Label {
        objectName: "historyEmpty"
        visible: !page.history.loading && page.history.sessionCount === 0
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * AppTheme.pageMargin)
        horizontalAlignment: Text.AlignHCenter
        text: page.history.error.length > 0 ? page.history.error : AppLocalizations.practiceHistoryEmpty
        color: AppTheme.muted
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        objectName: "historyList"
        visible: !page.history.loading && page.history.sessionCount > 0
        anchors.fill: parent
        topMargin: AppTheme.pageMargin
        bottomMargin: AppTheme.pageMargin
        spacing: AppTheme.spacingS
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        activeFocusOnTab: false
        model: page.history.sessions
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: list
        }

        delegate: HistoryRow {
            id: historyRow
            x: (list.width - width) / 2
            width: Math.min(page.maxContentWidth, list.width - 2 * AppTheme.pageMargin)
            onClicked: page.scope.go("/practice/history/" + historyRow.sessionId)
        }
    }
}
