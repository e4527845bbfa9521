pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.L10n

// Shows its content unchanged and reports the application going away and
// coming back. `onAway` is a function without result; `onBack` a function
// answering true or false, or a promise of it. A true answer while the
// observer is still on screen replaces the showing snack bar with the
// away notice.
Item {
    id: observer

    property var onAway: function() {}
    property var onBack: function() { return false; }
    default property alias content: contentHolder.data

    property bool alive: true
    property bool wasAway: false

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    function away() {
        const leave = observer.onAway;
        leave();
    }

    function back() {
        const comeBack = observer.onBack;
        Promise.resolve(comeBack()).then(function(interrupted) {
            if (interrupted === true && observer.alive) {
                SnackBars.hideCurrent();
                SnackBars.show(AppLocalizations.awayPaused);
            }
        });
    }

    Connections {
        target: Window.window
        ignoreUnknownSignals: true
        function onVisibilityChanged(visibility) {
            if (visibility === Window.Minimized || visibility === Window.Hidden) {
                observer.away();
            }
        }
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Application.state === Qt.ApplicationHidden
                    || Application.state === Qt.ApplicationSuspended) {
                observer.away();
            } else if (Application.state === Qt.ApplicationActive) {
                observer.back();
            }
        }
    }

    Component.onDestruction: alive = false
}
