pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Style

// The code step's field, made when a code is first sent: digits only, what
// else is typed or pasted is filtered out where the cursor is.
TextField {
    required property SignInForm form
    objectName: "codeField"
    // Takes the focus its slot is given.
    focus: true
    enabled: !Auth.busy
    placeholderText: AppLocalizations.authCodeLabel
    font: AppTheme.codeEntry
    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
    onTextEdited: {
        const filtered = Auth.filterCode(form.code, text);
        if (filtered !== text) {
            const cursor = cursorPosition - (text.length - filtered.length);
            text = filtered;
            cursorPosition = Math.max(0, Math.min(cursor, filtered.length));
        }
        form.code = text;
    }
    onAccepted: form.mainAction()
}
