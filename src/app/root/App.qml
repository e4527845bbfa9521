pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Router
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

            // Each page's file (its component in the page registry) is
            // loaded when the page is first shown, so start-up compiles and
            // creates only the first page.
            function show() {
                // Nothing before the first page shows text: the typeface is
                // registered only now, after the window's first frame.
                Typeface.ensureRegistered();
                const leaving = current;
                const coming = leaving === firstSlot ? secondSlot : firstSlot;
                const scope = Router.rootPage;
                if (!scope || String(scope.component).length === 0) {
                    coming.source = "";
                } else if (scope.page === "HomeShell") {
                    coming.setSource(scope.component, { panels: panelsProvider.panels });
                } else {
                    coming.setSource(scope.component, {});
                }
                coming.fadeIn();
                if (leaving) {
                    leaving.fadeOut();
                }
                current = coming;
            }
            // The first page is made after the window's first frame (which
            // shows the backdrop alone: the page would start its fade-in
            // unseen anyway), so the window appears without waiting for it.
            property bool windowShown: false
            onPageChanged: {
                if (windowShown) {
                    show();
                }
            }
            Connections {
                target: rootPage.windowShown ? null : rootPage.Window.window
                function onFrameSwapped() {
                    rootPage.windowShown = true;
                    // After the frame, not inside its signal.
                    // (qmllint 6.4 takes Qt.callLater for an untyped property: its
                    // warning is switched off on each call.)
                    Qt.callLater(rootPage.show); // qmllint disable type
                }
            }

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

    Component.onCompleted: {
        if (Window.window) {
            Window.window.title = AppLocalizations.appTitle;
        }
    }
}
