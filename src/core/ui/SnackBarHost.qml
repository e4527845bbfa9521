pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A floating snack bar near the bottom of the window, beside and above the
// navigation, that goes away by itself after a few seconds; a bar with an
// action (Undo) stays, with the action's button and a close mark, until one
// of them is used or another bar replaces it. While it shows, the room it
// takes is given in SnackBars.room. The bar is made when it is first shown,
// so a window that has shown none lays out no text for it (the
// application's first frame needs no fonts).
Item {
    id: host

    property int displayMillis: 4000
    readonly property bool showing: current.shown
    readonly property string text: current.text
    readonly property string actionText: current.actionText
    // Above and below the message; the sides have the larger room of the
    // spacing scale.
    readonly property real verticalPadding: 14

    anchors.fill: parent

    QtObject {
        id: current
        property bool shown: false
        property string text: ""
        property string actionText: ""
    }

    Connections {
        target: SnackBars
        function onShowRequested(text) {
            host.showBar(text, "");
            hideTimer.restart();
        }
        function onActionShowRequested(text, actionText) {
            hideTimer.stop();
            host.showBar(text, actionText);
        }
        function onHideRequested() {
            hideTimer.stop();
            current.shown = false;
        }
    }

    function showBar(text, actionText) {
        Typeface.ensureRegistered();
        current.text = text;
        current.actionText = actionText;
        current.shown = true;
        if (bar.status === Loader.Null) {
            // Made from its file: Qt 6.4 refuses to make a bound inline
            // component from a Loader ("outside its creation context").
            bar.setSource(Qt.resolvedUrl("SnackBar.qml"), {
                text: Qt.binding(() => current.text),
                actionText: Qt.binding(() => current.actionText),
                verticalPadding: host.verticalPadding
            });
        }
    }

    Timer {
        id: hideTimer
        interval: host.displayMillis
        onTriggered: current.shown = false
    }

    Loader {
        id: bar
        visible: current.shown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: AppTheme.spacingL
        anchors.leftMargin: AppTheme.spacingL + SnackBars.leftInset
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.spacingXl + SnackBars.bottomInset
    }

    // From the bar's gap above to the navigation.
    Binding {
        target: SnackBars
        property: "room"
        value: current.shown && bar.item ? AppTheme.spacingS + bar.height + AppTheme.spacingXl : 0
    }
}
