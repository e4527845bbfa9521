pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// The bar a SnackBarHost shows: the message and, for a bar with an action,
// the action's button and a close mark. As wide as its text needs, at most
// as wide as it is given, centred.
Item {
    id: snack

    required property string text
    required property string actionText
    required property real verticalPadding

    readonly property bool hasAction: actionText.length > 0
    readonly property real actionsWidth: hasAction ? actions.implicitWidth + AppTheme.spacingS : 0

    implicitHeight: bar.height

    Rectangle {
        id: bar
        objectName: "snackBar"
        // The message, for whoever finds the bar by its name.
        readonly property string text: snack.text
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(snack.width, label.implicitWidth + snack.actionsWidth + 2 * AppTheme.spacingL)
        height: Math.max(label.implicitHeight + 2 * snack.verticalPadding,
                         snack.hasAction ? actions.implicitHeight + 2 * AppTheme.spacingXs : 0)
        radius: AppTheme.snackRadius
        color: AppTheme.surface

        Text {
            id: label
            anchors.fill: parent
            anchors.margins: snack.verticalPadding
            anchors.leftMargin: AppTheme.spacingL
            anchors.rightMargin: AppTheme.spacingL + snack.actionsWidth
            text: snack.text
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.text
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }

        Row {
            id: actions
            visible: snack.hasAction
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            spacing: AppTheme.spacingXs

            Button {
                objectName: "snackBarAction"
                flat: true
                text: snack.actionText
                onClicked: SnackBars.takeAction()
            }
            IconButton {
                objectName: "snackBarClose"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "close"
                iconSize: AppTheme.smallIconSize
                onClicked: SnackBars.hideCurrent()
            }
        }
    }
}
