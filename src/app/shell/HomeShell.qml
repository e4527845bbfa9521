pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Mode
import Tandiq.Panels
import Tandiq.Router
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// The frame around every signed-in page: the mode's navigation (a bottom bar
// on compact windows, a rail on medium ones, a labelled, resizable,
// collapsible sidebar on expanded ones), "Switch mode" and sign-out. It keeps
// no state: entries and selection come from the location and the mode, the
// user from the sign-in holder, collapse and width from the panels.
Item {
    id: shell
    objectName: "homeShell"

    required property Panels panels

    readonly property string location: Router.path
    readonly property var entries: ShellLogic.destinations(location, AppModeHolder.mode)
    readonly property int selected: ShellLogic.selectedIndex(entries, location)
    readonly property string displayText: ShellLogic.displayText(Auth.hasUser, Auth.userName, Auth.userEmail)
    readonly property int sizeClass: Responsive.sizeClassFor(Window.width)
    readonly property bool collapsed: panels.sidebarCollapsed
    readonly property real sidebarWidth: panels.fit(panels.sidebarWidth, Window.width, AppTheme.pageMinWidth, AppTheme.sidebarMinWidth)
    readonly property real navigationWidth: sizeClass === Responsive.Compact ? 0
                                          : collapsed ? AppTheme.collapsedSidebarWidth
                                          : sizeClass === Responsive.Medium ? AppTheme.railWidth : sidebarWidth
    readonly property real bottomBarHeight: sizeClass === Responsive.Compact ? AppTheme.navigationBarHeight : 0
    // Whether the menu toggle had the keyboard focus when last pressed: the
    // toggle of the sidebar's new form then takes it.
    property bool menuToggleFocused: false

    // Entry i, or the mode picker for an index past the entries.
    function go(index) {
        Router.go(ShellLogic.goTarget(entries, index));
    }

    ShellPageStack {
        objectName: "shellPageStack"
        x: shell.navigationWidth
        width: shell.width - shell.navigationWidth
        height: shell.height - shell.bottomBarHeight
    }

    // The navigation of the size class; a collapsed sidebar or rail is the
    // narrow strip with the menu toggle alone.
    ResponsiveLayout {
        id: navigation
        anchors.fill: parent
        compact: bottomBar
        medium: shell.collapsed ? collapsedStrip : rail
        expanded: shell.collapsed ? collapsedStrip : sidebar
    }

    Component {
        id: bottomBar
        Item {
            NavigationBar {
                objectName: "bottomBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: shell.bottomBarHeight
                destinations: shell.entries.concat([{ icon: "more", label: AppLocalizations.navMore }])
                selectedIndex: shell.selected
                onDestinationSelected: function(index) {
                    if (index < shell.entries.length) {
                        shell.go(index);
                    } else {
                        moreSheet.open();
                    }
                }
            }
            MoreSheet {
                id: moreSheet
                displayText: shell.displayText
                email: Auth.userEmail
                onSwitchMode: shell.go(shell.entries.length)
            }
        }
    }

    Component {
        id: rail
        Item {
            Sidebar {
                objectName: "rail"
                width: AppTheme.railWidth
                height: parent.height
                showLabels: false
                entries: shell.entries
                selectedIndex: shell.selected
                displayText: shell.displayText
                panels: shell.panels
                menuToggleFocused: shell.menuToggleFocused
                onGo: function(index) { shell.go(index) }
                onMenuToggled: function(focused) { shell.menuToggleFocused = focused }
            }
        }
    }

    Component {
        id: sidebar
        Item {
            ResizeHandle {
                objectName: "sidebarHandle"
                width: shell.sidebarWidth
                height: parent.height
                paneWidth: shell.sidebarWidth
                onResizeRequested: function(width) { shell.panels.setSidebarWidth(width) }
                Sidebar {
                    objectName: "sidebar"
                    anchors.fill: parent
                    showLabels: true
                    entries: shell.entries
                    selectedIndex: shell.selected
                    displayText: shell.displayText
                    panels: shell.panels
                    menuToggleFocused: shell.menuToggleFocused
                    onGo: function(index) { shell.go(index) }
                    onMenuToggled: function(focused) { shell.menuToggleFocused = focused }
                }
            }
        }
    }

    Component {
        id: collapsedStrip
        Item {
            GlassPanel {
                objectName: "collapsedSidebar"
                width: AppTheme.collapsedSidebarWidth
                height: parent.height
                MenuToggle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: AppTheme.spacingM
                    collapsed: true
                    panels: shell.panels
                    focusOnCreation: shell.menuToggleFocused
                    onToggledWithFocus: function(focused) { shell.menuToggleFocused = focused }
                }
            }
        }
    }
}
