pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Style

// The sign-up form's name field, made when signing up is first chosen.
TextField {
    required property SignInForm form
    objectName: "nameField"
    // Takes the focus its slot is given.
    focus: true
    enabled: !Auth.busy
    placeholderText: AppLocalizations.authNameLabel
    inputMethodHints: Qt.ImhNoPredictiveText
    onTextChanged: form.name = text
    Component.onCompleted: text = Auth.name
}
