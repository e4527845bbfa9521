pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Style

// The code step's other ways on, made when a code is first sent: back to
// the address, or a new code.
RowLayout {
    Button {
        objectName: "changeEmailButton"
        flat: true
        enabled: !Auth.busy
        text: AppLocalizations.authChangeEmail
        onClicked: Auth.changeEmail()
    }
    Item { Layout.fillWidth: true }
    Button {
        objectName: "resendButton"
        flat: true
        enabled: !Auth.busy
        text: AppLocalizations.authResendCode
        onClicked: Auth.resendCode()
    }
}
