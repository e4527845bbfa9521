// Not ComponentBehavior: Bound: the components below are instantiated by
// loaders declared in other files, outside this file's context.
import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Router
import Tandiq.Shell
import Tandiq.Ui

// The application root: every page over the studio backdrop, the page of the
// router's root navigator (the sign-in page, the mode picker, the home shell
// or the router's error page) fading in while the one it replaces fades out,
// the window's one panel-size holder (made when a screen first asks for it,
// closed with the root), the snack bar and the window title. The app-wide holders (sign-in,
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

        Item {
            id: rootPage
            objectName: "rootPage"
            anchors.fill: parent

            readonly property string page: Router.rootPage ? Router.rootPage.page : ""
            // The slot of the page shown now; the other one holds the page
            // that is fading out, if any.
            property PageSlot current: null
            readonly property QtObject item: current ? current.item : null

            function componentFor(name) {
                return name === "SignInPage" ? signIn
                     : name === "ModePickerPage" ? modePicker
                     : name === "HomeShell" ? homeShell
                     : name === "RouteErrorPage" ? routeError
                     : null;
            }
            function show() {
                const leaving = current;
                const coming = leaving === firstSlot ? secondSlot : firstSlot;
                coming.sourceComponent = componentFor(page);
                coming.fadeIn();
                if (leaving) {
                    leaving.fadeOut();
                }
                current = coming;
            }
            onPageChanged: show()
            Component.onCompleted: show()

            PageSlot {
                id: firstSlot
                objectName: "rootPageSlot1"
                anchors.fill: parent
            }
            PageSlot {
                id: secondSlot
                objectName: "rootPageSlot2"
                anchors.fill: parent
            }
        }
    }

    SnackBarHost {}

    Component { id: signIn; SignInPage {} }
    Component { id: modePicker; ModePickerPage {} }
    // qmllint disable unqualified
    Component { id: homeShell; HomeShell { panels: panelsProvider.panels } }
    // qmllint enable unqualified
    Component { id: routeError; RouteErrorPage {} }

    Component.onCompleted: {
        if (Window.window) {
            Window.window.title = AppLocalizations.appTitle;
        }
    }
}
