pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The application's snack-bar messenger; a SnackBarHost in the root view
// shows what it is asked to.
QtObject {
    signal showRequested(string text)
    signal hideRequested()

    function show(text) { showRequested(text); }
    function hideCurrent() { hideRequested(); }
}
