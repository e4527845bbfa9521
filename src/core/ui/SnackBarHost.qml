pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A floating snack bar near the bottom of the window that goes away by
// itself after a few seconds. The bar is made when it is first shown, so a
// window that has shown none lays out no text for it (the application's
// first frame needs no fonts).
Item {
    id: host

    property int displayMillis: 4000
    readonly property bool showing: current.shown
    readonly property string text: current.text
    // Above and below the message; the sides have the larger room of the
    // spacing scale.
    readonly property real verticalPadding: 14
    // The bar, once a message was shown.
    property Item bar: null

    anchors.fill: parent

    QtObject {
        id: current
        property bool shown: false
        property string text: ""
        // The action's label; empty for a message without one.
        property string actionText: ""
    }

    function makeBar() {
        if (!host.bar) {
            host.bar = barComponent.createObject(host);
        }
    }

    Connections {
        target: SnackBars
        function onShowRequested(text) {
            Typeface.ensureRegistered();
            current.text = text;
            current.actionText = "";
            current.shown = true;
            host.makeBar();
            hideTimer.restart();
        }
        // A message with an action stays until dismissed or replaced.
        function onShowActionRequested(text, actionText) {
            Typeface.ensureRegistered();
            current.text = text;
            current.actionText = actionText;
            current.shown = true;
            host.makeBar();
            hideTimer.stop();
        }
        function onHideRequested() {
            hideTimer.stop();
            current.shown = false;
        }
    }

    Timer {
        id: hideTimer
        interval: host.displayMillis
        onTriggered: current.shown = false
    }

    // Made on first use rather than by a Loader: Qt 6.4's Loader refuses
    // to make a bound component (it gives it a context of its own).
    Component {
        id: barComponent

        Rectangle {
            objectName: "snackBar"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: AppTheme.spacingXl
            visible: current.shown
            readonly property bool hasAction: current.actionText.length > 0
            readonly property real actionsWidth: hasAction ? actions.implicitWidth + AppTheme.spacingS : 0
            width: Math.min(host.width - 2 * AppTheme.spacingL,
                            label.implicitWidth + actionsWidth + 2 * AppTheme.spacingL)
            height: Math.max(label.implicitHeight + 2 * host.verticalPadding,
                             hasAction ? actions.implicitHeight + 2 * AppTheme.spacingXs : 0)
            radius: AppTheme.snackRadius
            color: AppTheme.surface

            Text {
                id: label
                anchors.fill: parent
                anchors.margins: host.verticalPadding
                anchors.leftMargin: AppTheme.spacingL
                anchors.rightMargin: AppTheme.spacingL + parent.actionsWidth
                text: current.text
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.text
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }

            Row {
                id: actions
                visible: parent.hasAction
                anchors.right: parent.right
                anchors.rightMargin: AppTheme.spacingS
                anchors.verticalCenter: parent.verticalCenter
                spacing: AppTheme.spacingXs

                Button {
                    objectName: "snackBarAction"
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: current.actionText
                    onClicked: SnackBars.triggerAction()
                }
                IconButton {
                    objectName: "snackBarDismiss"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    onClicked: SnackBars.hideCurrent()
                }
            }
        }
    }
}
