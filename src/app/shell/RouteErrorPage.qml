import QtQuick
import QtQuick.Controls
import Tandiq.Router
import Tandiq.Style

// What the router shows for a location no route serves (the application
// never navigates to one): the router's own reason.
Item {
    objectName: "routeErrorPage"

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 600)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Router.errorText
        color: AppTheme.error
    }
}
