pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Router
import Tandiq.Style

// What the router shows for a location no route serves (the application
// never navigates to one): the router's reason, in the message table's words.
Item {
    objectName: "routeErrorPage"

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 600)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Router.errorReason === Router.RedirectLoop
              ? AppLocalizations.routeRedirectLoop(Router.errorLocation)
              : AppLocalizations.routeNotFound(Router.errorLocation)
        color: AppTheme.error
    }
}
