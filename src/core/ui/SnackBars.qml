pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The application's snack-bar messenger; a SnackBarHost in the root view
// shows what it is asked to.
QtObject {
    id: bars

    signal showRequested(string text)
    signal hideRequested()
    // A message with an action stays until it is dismissed, its action is
    // pressed or another message replaces it.
    signal showActionRequested(string text, string actionText)

    // What the shown message's action does; null without one.
    property var pendingAction: null

    function show(text) {
        pendingAction = null;
        showRequested(text);
    }
    function showAction(text, actionText, onAction) {
        pendingAction = onAction;
        showActionRequested(text, actionText);
    }
    function hideCurrent() {
        pendingAction = null;
        hideRequested();
    }
    // Runs the shown message's action (the host's button) and hides it.
    function triggerAction() {
        const action = pendingAction;
        hideCurrent();
        if (action) {
            action();
        }
    }
}
