pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Shell
import Tandiq.Style
import Tandiq.Ui

// The compact bar's "More": the user, "Switch mode" and "Sign out", as a
// modal sheet from the bottom. The first item has the focus once the sheet
// is open; Tab and the arrow keys move between the items, Return and Space
// choose one.
Drawer {
    id: sheet
    objectName: "moreSheet"

    property string displayText
    property string email
    signal switchMode()

    // Whether the sheet is all the way in. "Sign out" slides in where "More"
    // was pressed, so the second press of a double-click on "More" would land
    // on it: an item acts only on a press that began once the sheet was in.
    readonly property bool settled: visible && position >= 1
    // Whether the first item's focus shows its ring: when "More" was chosen
    // from the keyboard.
    property bool openedFromKeyboard: false

    function openFrom(keyboard) {
        openedFromKeyboard = keyboard;
        open();
    }

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    modal: true
    focus: true

    onOpened: {
        switchModeItem.forceActiveFocus(openedFromKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason);
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: AppTheme.spacingL
            spacing: AppTheme.spacingM
            Avatar { displayText: sheet.displayText }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: AppTheme.spacingXxs
                Text {
                    Layout.fillWidth: true
                    text: sheet.displayText
                    textFormat: Text.PlainText
                    font: AppTheme.titleSmall
                    color: AppTheme.text
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "moreSheetSubtitle"
                    Layout.fillWidth: true
                    visible: sheet.email.length > 0 && sheet.email !== sheet.displayText
                    text: sheet.email
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.muted
                    elide: Text.ElideRight
                }
            }
        }

        Divider { Layout.fillWidth: true }

        ItemDelegate {
            id: switchModeItem
            objectName: "moreSwitchMode"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            // Tab cycles through the sheet's two items.
            KeyNavigation.down: signOutItem
            KeyNavigation.tab: signOutItem
            KeyNavigation.backtab: signOutItem
            icon.name: "swap"
            text: AppLocalizations.navSwitchMode
            property bool pressBeganOpen: false
            onPressed: pressBeganOpen = sheet.settled
            onClicked: {
                if (!pressBeganOpen) {
                    return;
                }
                sheet.close();
                sheet.switchMode();
            }
        }

        ItemDelegate {
            id: signOutItem
            objectName: "moreSignOut"
            Layout.fillWidth: true
            Layout.bottomMargin: AppTheme.spacingS
            focusPolicy: Qt.StrongFocus
            KeyNavigation.up: switchModeItem
            KeyNavigation.tab: switchModeItem
            KeyNavigation.backtab: switchModeItem
            icon.name: "logout"
            text: AppLocalizations.navSignOut
            property bool pressBeganOpen: false
            onPressed: pressBeganOpen = sheet.settled
            onClicked: {
                if (!pressBeganOpen) {
                    return;
                }
                sheet.close();
                Auth.signOut();
            }
        }
    }
}
