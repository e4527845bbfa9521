pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Router
import Tandiq.Style

// What the router shows for a location no route serves (the application
// never navigates to one): the router's reason, in the message table's words.
Item {
    id: page
    objectName: "routeErrorPage"

    // Beyond this the reason reads as one overlong line.
    readonly property real maxTextWidth: 600

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, page.maxTextWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Router.errorReason === Router.RedirectLoop
              ? AppLocalizations.routeRedirectLoop(Router.errorLocation)
              : AppLocalizations.routeNotFound(Router.errorLocation)
        color: AppTheme.error
    }
}
