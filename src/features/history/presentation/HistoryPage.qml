pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.History
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Style

// The stored interview sessions, newest first; each opens its page.
VisitPage {
    id: page
    objectName: "HistoryPage"

    readonly property HistoryView view: visit as HistoryView

    Text {
        id: heading
        objectName: "pageTitle"
        x: AppTheme.pageMargin
        y: AppTheme.pageMargin
        width: parent.width - 2 * AppTheme.pageMargin
        text: AppLocalizations.navHistory
        textFormat: Text.PlainText
        font: AppTheme.headlineSmall
        color: AppTheme.text
        elide: Text.ElideRight
    }

    BusyIndicator {
        objectName: "historyLoading"
        anchors.centerIn: parent
        running: page.view.loading
        visible: running
    }

    Text {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, AppTheme.messageMaxWidth)
        visible: !page.view.loading && page.view.count === 0
        text: page.view.error.length > 0 ? page.view.error : AppLocalizations.historyEmpty
        textFormat: Text.PlainText
        font: AppTheme.bodyLarge
        color: AppTheme.muted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        objectName: "sessionList"
        anchors.fill: parent
        anchors.topMargin: heading.y + heading.height + AppTheme.spacingL
        anchors.leftMargin: AppTheme.pageMargin
        anchors.rightMargin: AppTheme.pageMargin
        visible: !page.view.loading && page.view.count > 0
        model: page.view.sessions
        spacing: AppTheme.spacingM
        bottomMargin: AppTheme.pageMargin
        clip: true
        focus: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: list
        }

        delegate: SessionTile {
            width: ListView.view.width
            onClicked: page.scope.go("/history/" + sessionId)
            onDeleteRequested: id => deleteDialog.ask(id)
        }
    }

    DeleteSessionDialog {
        id: deleteDialog
        onConfirmed: id => {
            if (page.visiting) {
                page.view.deleteSession(id);
            }
        }
    }
}
