pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The sign-in form: a view of the sign-in holder. It keeps only the three
// texts being typed, whose fields live as long as the form, so the texts
// survive every change of step.
Item {
    id: form
    objectName: "signInForm"

    readonly property bool codeStep: Auth.codeStep
    readonly property bool busy: Auth.busy
    readonly property bool signUp: Auth.mode === Auth.SignUp
    // The form's widest, and the gap between the brand's dot and name.
    readonly property real maxContentWidth: 400
    readonly property real brandGap: 10

    function mainAction() {
        if (form.busy) {
            return;
        }
        if (form.codeStep) {
            Auth.verifyCode(codeField.text);
        } else {
            Auth.sendCode(emailField.text, nameField.text);
        }
    }

    function focusForStep() {
        if (form.codeStep) {
            codeField.forceActiveFocus();
        } else if (form.signUp) {
            nameField.forceActiveFocus();
        } else {
            emailField.forceActiveFocus();
        }
    }

    // The field an error is about: the code in the code step; in the address
    // step the name when signing up without one, otherwise the address.
    function focusForError() {
        if (form.codeStep) {
            codeField.forceActiveFocus();
        } else if (form.signUp && nameField.text.trim().length === 0) {
            nameField.forceActiveFocus();
        } else {
            emailField.forceActiveFocus();
        }
    }
    // Busy disables the fields, which takes the focus from them: give it back
    // when the request ends, to the field its error is about if it failed.
    function focusAfterRequest() {
        if (Auth.hasError) {
            focusForError();
        } else {
            focusForStep();
        }
    }

    // Focus moves later, once the step's fields exist, are visible and
    // enabled; several requests before then move it once. (qmllint 6.4
    // takes Qt.callLater for an untyped property: its warning is switched
    // off on each call.)
    onBusyChanged: {
        if (!form.busy) {
            Qt.callLater(form.focusAfterRequest); // qmllint disable type
        }
    }
    onCodeStepChanged: Qt.callLater(form.focusForStep) // qmllint disable type
    onSignUpChanged: {
        if (!form.codeStep) {
            Qt.callLater(form.focusForStep); // qmllint disable type
        }
    }
    Component.onCompleted: {
        emailField.text = Auth.email;
        nameField.text = Auth.name;
        Qt.callLater(form.focusForStep); // qmllint disable type
    }


    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * AppTheme.pageMargin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(form.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: Math.max(AppTheme.pageMargin, (scroller.height - implicitHeight) / 2)
            spacing: AppTheme.spacingL

            Row {
                spacing: form.brandGap
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: AppTheme.accentDotSize
                    height: AppTheme.accentDotSize
                    radius: width / 2
                    color: AppTheme.accent
                }
                Label {
                    text: AppLocalizations.authBrand
                    font: AppTheme.titleLarge
                }
            }

            SegmentedButton {
                id: modeSwitch
                objectName: "modeSwitch"
                visible: !form.codeStep
                enabled: !form.busy
                Layout.fillWidth: true
                model: [AppLocalizations.authLogIn, AppLocalizations.authSignUp]
                currentIndex: form.signUp ? 1 : 0
                onActivated: function(index) {
                    Auth.setMode(index === 1 ? Auth.SignUp : Auth.LogIn);
                }
            }

            Label {
                objectName: "modeLine"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: AppTheme.muted
                font: AppTheme.bodyMedium
                text: form.codeStep ? AppLocalizations.authCodeSent(Auth.email)
                    : form.signUp ? AppLocalizations.authCreateIntro
                    : AppLocalizations.authWelcomeBack
            }

            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                visible: !form.codeStep && form.signUp
                enabled: !form.busy
                placeholderText: AppLocalizations.authNameLabel
                inputMethodHints: Qt.ImhNoPredictiveText
            }

            TextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                visible: !form.codeStep
                enabled: !form.busy
                placeholderText: AppLocalizations.authEmailLabel
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onAccepted: form.mainAction()
            }

            TextField {
                id: codeField
                objectName: "codeField"
                property string accepted: ""
                Layout.fillWidth: true
                visible: form.codeStep
                enabled: !form.busy
                placeholderText: AppLocalizations.authCodeLabel
                font: AppTheme.codeEntry
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                onTextEdited: {
                    const filtered = Auth.filterCode(accepted, text);
                    if (filtered !== text) {
                        const cursor = cursorPosition - (text.length - filtered.length);
                        text = filtered;
                        cursorPosition = Math.max(0, Math.min(cursor, filtered.length));
                    }
                    accepted = text;
                }
                onAccepted: form.mainAction()
            }

            Label {
                objectName: "errorLine"
                Layout.fillWidth: true
                visible: Auth.hasError
                text: Auth.error
                color: AppTheme.error
                wrapMode: Text.Wrap
            }

            BusyButton {
                id: mainButton
                objectName: "mainButton"
                Layout.fillWidth: true
                enabled: !form.busy
                busy: form.busy
                text: form.codeStep ? (form.signUp ? AppLocalizations.authCreateAccount
                                                   : AppLocalizations.authSignIn)
                                    : AppLocalizations.authSendCode
                onClicked: form.mainAction()
            }

            RowLayout {
                Layout.fillWidth: true
                visible: form.codeStep

                Button {
                    objectName: "changeEmailButton"
                    flat: true
                    enabled: !form.busy
                    text: AppLocalizations.authChangeEmail
                    onClicked: Auth.changeEmail()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "resendButton"
                    flat: true
                    enabled: !form.busy
                    text: AppLocalizations.authResendCode
                    onClicked: Auth.resendCode()
                }
            }
        }
    }
}
