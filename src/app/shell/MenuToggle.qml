pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Style

// Opens or collapses the sidebar. The toggle is rebuilt with the sidebar's
// new form; when the old one had the keyboard focus, the shown new one takes it
// (`focusOnCreation`, set from what `toggledWithFocus` reported).
IconButton {
    id: toggle
    objectName: "menuToggle"

    property bool collapsed: false
    required property Panels panels
    property bool focusOnCreation: false
    signal toggledWithFocus(bool focused)

    iconName: collapsed ? "chevronsRight" : "chevronsLeft"
    toolTip: collapsed ? AppLocalizations.navShowMenu : AppLocalizations.navHideMenu
    function takeFocus() {
        // The sidebar's two forms each hold a toggle; only the shown one.
        if (toggle.visible) {
            toggle.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    onClicked: {
        toggledWithFocus(visualFocus);
        panels.toggleSidebar();
    }
    Component.onCompleted: {
        if (focusOnCreation) {
            // The focus is taken once the toggle is in its window.
            // (qmllint 6.4 takes Qt.callLater for an untyped property: its
            // warning is switched off on each call.)
            Qt.callLater(toggle.takeFocus); // qmllint disable type
        }
    }
}
