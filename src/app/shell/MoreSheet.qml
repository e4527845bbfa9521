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
            Layout.margins: 16
            spacing: 12
            Avatar { displayText: sheet.displayText }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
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
            contentItem: Row {
                spacing: 16
                Icon { name: "swap"; color: AppTheme.muted; width: 22; height: 22; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.navSwitchMode
                    textFormat: Text.PlainText
                    font: AppTheme.bodyLarge
                    color: AppTheme.text
                }
            }
            onClicked: {
                sheet.close();
                sheet.switchMode();
            }
        }

        ItemDelegate {
            objectName: "moreSignOut"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            contentItem: Row {
                spacing: 16
                Icon { name: "logout"; color: AppTheme.muted; width: 22; height: 22; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.navSignOut
                    textFormat: Text.PlainText
                    font: AppTheme.bodyLarge
                    color: AppTheme.text
                }
            }
            onClicked: {
                sheet.close();
                Auth.signOut();
            }
        }
    }
}
