pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The application's snack-bar messenger; a SnackBarHost in the root view
// shows what it is asked to.
QtObject {
    signal showRequested(string text)
    signal hideRequested()
    // A bar with an action button that stays until it is dismissed, its
    // action is taken or another bar replaces it.
    signal actionShowRequested(string text, string actionText)

    // What the current bar's action does (a function), null without one.
    property var pendingAction: null
    // The room at the window's bottom and left that bars leave free: the
    // navigation shown there, if any.
    property real bottomInset: 0
    property real leftInset: 0
    // The height the bar shown now takes above the bottom inset, with its
    // gaps (0 while none shows): the shell lays its pages out above it, so
    // a bar never lies over a control.
    property real room: 0

    function show(text) { pendingAction = null; showRequested(text); }
    function hideCurrent() { pendingAction = null; hideRequested(); }
    function showWithAction(text, actionText, action) {
        pendingAction = action;
        actionShowRequested(text, actionText);
    }
    // Runs the current bar's action once and hides the bar.
    function takeAction() {
        const action = pendingAction;
        hideCurrent();
        if (action) {
            action();
        }
    }
}
