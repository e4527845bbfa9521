pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Ui

// Opens or collapses the sidebar.
IconButton {
    id: toggle
    objectName: "menuToggle"

    property bool collapsed: false
    required property Panels panels

    iconName: collapsed ? "chevronsRight" : "chevronsLeft"
    toolTip: collapsed ? AppLocalizations.navShowMenu : AppLocalizations.navHideMenu
    onClicked: panels.toggleSidebar()
}
