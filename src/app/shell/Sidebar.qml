pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Panels
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// The shell's navigation column: brand and menu toggle, one item per entry,
// "Switch mode" at the bottom, then the user and sign-out. Without labels
// (the medium rail) it shows icons only.
GlassPanel {
    id: sidebar

    property bool showLabels: true
    required property NavigationDestinations entries
    property int selectedIndex: 0
    property string displayText
    required property Panels panels
    // Whether the menu toggle takes the focus when made; it reports whether
    // it had the focus when pressed.
    property bool menuToggleFocused: false
    signal go(int index)
    signal menuToggled(bool focused)

    // The column's own insets and gaps: a little more room above the brand
    // than below the user, and tighter sides on the icon-only rail.
    readonly property real topInset: 14
    readonly property real railSideInset: 6
    readonly property real headerGap: showLabels ? 14 : 10
    readonly property real markGap: 10
    readonly property real dividerGap: 6

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: sidebar.topInset
        anchors.bottomMargin: AppTheme.spacingM
        anchors.leftMargin: sidebar.showLabels ? AppTheme.spacingM : sidebar.railSideInset
        anchors.rightMargin: sidebar.showLabels ? AppTheme.spacingM : sidebar.railSideInset
        spacing: AppTheme.spacingXs

        RowLayout {
            visible: sidebar.showLabels
            Layout.fillWidth: true
            Layout.bottomMargin: sidebar.headerGap
            spacing: sidebar.markGap
            Mark {}
            Text {
                Layout.fillWidth: true
                text: AppLocalizations.appTitle
                textFormat: Text.PlainText
                font: AppTheme.titleMedium
                color: AppTheme.text
                elide: Text.ElideRight
            }
            MenuToggle {
                collapsed: false
                panels: sidebar.panels
                focusOnCreation: sidebar.menuToggleFocused
                onToggledWithFocus: function(focused) { sidebar.menuToggled(focused) }
            }
        }

        ColumnLayout {
            visible: !sidebar.showLabels
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: sidebar.headerGap
            spacing: AppTheme.spacingS
            Mark { Layout.alignment: Qt.AlignHCenter }
            MenuToggle {
                Layout.alignment: Qt.AlignHCenter
                collapsed: false
                panels: sidebar.panels
                focusOnCreation: sidebar.menuToggleFocused
                onToggledWithFocus: function(focused) { sidebar.menuToggled(focused) }
            }
        }

        Repeater {
            model: sidebar.entries
            delegate: NavigationItem {
                required property int index
                required iconName
                required label
                objectName: "navItem" + index
                Layout.fillWidth: true
                selected: index === sidebar.selectedIndex
                showLabel: sidebar.showLabels
                onClicked: sidebar.go(index)
            }
        }

        Item { Layout.fillHeight: true }

        NavigationItem {
            objectName: "switchModeItem"
            Layout.fillWidth: true
            iconName: "swap"
            label: AppLocalizations.navSwitchMode
            selected: false
            showLabel: sidebar.showLabels
            onClicked: sidebar.go(sidebar.entries.rowCount())
        }

        Divider {
            Layout.fillWidth: true
            Layout.topMargin: sidebar.dividerGap
            Layout.bottomMargin: sidebar.dividerGap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: sidebar.markGap
            Avatar {
                visible: sidebar.showLabels
                displayText: sidebar.displayText
            }
            Text {
                visible: sidebar.showLabels
                Layout.fillWidth: true
                text: sidebar.displayText
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.text
                elide: Text.ElideRight
            }
            Item {
                visible: !sidebar.showLabels
                Layout.fillWidth: true
            }
            IconButton {
                objectName: "signOutButton"
                iconName: "logout"
                toolTip: AppLocalizations.authSignOut(Auth.userEmail)
                onClicked: Auth.signOut()
            }
            Item {
                visible: !sidebar.showLabels
                Layout.fillWidth: true
            }
        }
    }
}
