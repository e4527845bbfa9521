import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Router
import Tandiq.Shell
import Tandiq.Ui

// The application root: every page over the studio backdrop, the page of the
// router's root navigator (the sign-in page, the mode picker, the home shell
// or the router's error page) fading in when it changes, the window's one
// panel-size holder (made when a screen first asks for it, closed with the
// root), the snack bar and the window title. The app-wide holders (sign-in,
// mode, profile setup, and later live assist and coaching) are the service
// locator's instances, reached as QML singletons; the root neither makes
// nor closes them.
Item {
    id: app
    objectName: "app"

    PanelsProvider {
        id: panelsProvider
    }

    StudioBackdrop {
        anchors.fill: parent

        Loader {
            id: rootPage
            objectName: "rootPage"
            anchors.fill: parent
            readonly property string page: Router.rootPage ? Router.rootPage.page : ""
            sourceComponent: page === "SignInPage" ? signIn
                           : page === "ModePickerPage" ? modePicker
                           : page === "HomeShell" ? homeShell
                           : page === "RouteErrorPage" ? routeError
                           : null
            onLoaded: {
                item.opacity = 0;
                fadeIn.restart();
            }
            NumberAnimation {
                id: fadeIn
                target: rootPage.item
                property: "opacity"
                from: 0
                to: 1
                duration: 300
                easing.type: Easing.OutCubic
            }
        }
    }

    SnackBarHost {}

    Component { id: signIn; SignInPage {} }
    Component { id: modePicker; ModePickerPage {} }
    Component { id: homeShell; HomeShell { panels: panelsProvider.panels } }
    Component { id: routeError; RouteErrorPage {} }

    Component.onCompleted: {
        if (Window.window) {
            Window.window.title = AppLocalizations.appTitle;
        }
    }
}
