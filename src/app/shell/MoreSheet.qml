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
// modal sheet from the bottom.
Drawer {
    id: sheet
    objectName: "moreSheet"

    property string displayText
    property string email
    signal switchMode()

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    modal: true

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
            objectName: "moreSwitchMode"
            Layout.fillWidth: true
            icon.name: "swap"
            text: AppLocalizations.navSwitchMode
            onClicked: {
                sheet.close();
                sheet.switchMode();
            }
        }

        ItemDelegate {
            objectName: "moreSignOut"
            Layout.fillWidth: true
            Layout.bottomMargin: AppTheme.spacingS
            icon.name: "logout"
            text: AppLocalizations.navSignOut
            onClicked: {
                sheet.close();
                Auth.signOut();
            }
        }
    }
}
