pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// The frame around every signed-in page: the mode's navigation (a bottom bar
// on compact windows, a rail on medium ones, a labelled, resizable,
// collapsible sidebar on expanded ones), "Switch mode" and sign-out. It keeps
// no state: entries, selection and the user come from Shell (over the
// router's location, the mode and the sign-in holder), collapse and width
// from the panels.
Item {
    id: shell
    objectName: "homeShell"

    required property Panels panels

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

    // Snack bars float beside and above the navigation while the shell is
    // shown, and the pages keep clear of them.
    Binding {
        target: SnackBars
        property: "bottomInset"
        value: shell.bottomBarHeight
        when: shell.enabled
    }
    Binding {
        target: SnackBars
        property: "leftInset"
        value: shell.navigationWidth
        when: shell.enabled
    }

    ShellPageStack {
        objectName: "shellPageStack"
        panels: shell.panels
        x: shell.navigationWidth
        width: shell.width - shell.navigationWidth
        height: shell.height - shell.bottomBarHeight - SnackBars.room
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
                destinations: Shell.destinations
                selectedIndex: Shell.selectedIndex
                extraIconName: "more"
                extraLabel: AppLocalizations.navMore
                onDestinationSelected: function(index) { Shell.go(index) }
                onExtraSelected: function(withKeyboard) { moreSheet.openFrom(withKeyboard) }
            }
            MoreSheet {
                id: moreSheet
                displayText: Shell.displayText
                email: Auth.userEmail
                onSwitchMode: Shell.go(Shell.destinations.rowCount())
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
                entries: Shell.destinations
                selectedIndex: Shell.selectedIndex
                displayText: Shell.displayText
                panels: shell.panels
                menuToggleFocused: shell.menuToggleFocused
                onGo: function(index) { Shell.go(index) }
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
                    entries: Shell.destinations
                    selectedIndex: Shell.selectedIndex
                    displayText: Shell.displayText
                    panels: shell.panels
                    menuToggleFocused: shell.menuToggleFocused
                    onGo: function(index) { Shell.go(index) }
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
