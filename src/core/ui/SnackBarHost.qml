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

    anchors.fill: parent

    QtObject {
        id: current
        property bool shown: false
        property string text: ""
    }

    Connections {
        target: SnackBars
        function onShowRequested(text) {
            Typeface.ensureRegistered();
            current.text = text;
            current.shown = true;
            bar.active = true;
            hideTimer.restart();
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

    // Loaded from its own file: Qt 6.4's Loader refuses inline components of
    // files with bound component behaviour.
    Loader {
        id: bar
        active: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.spacingXl
        source: "SnackBar.qml"
    }

    Binding {
        when: bar.item !== null
        target: bar.item
        property: "text"
        value: current.text
    }
    Binding {
        when: bar.item !== null
        target: bar.item
        property: "visible"
        value: current.shown
    }
    Binding {
        when: bar.item !== null
        target: bar.item
        property: "maxWidth"
        value: host.width - 2 * AppTheme.spacingL
    }
}
