pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.Auth
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The sign-in form: a view of the sign-in holder. It keeps only the three
// texts being typed, whose fields live as long as the form once made, so the
// texts survive every change of step. The name field and the code step's
// field and buttons are made when they are first shown: the first form needs
// neither.
Item {
    id: form
    objectName: "signInForm"

    readonly property bool codeStep: Auth.codeStep
    readonly property bool busy: Auth.busy
    readonly property bool signUp: Auth.mode === Auth.SignUp
    // The form's widest, and the gap between the brand's dot and name.
    readonly property real maxContentWidth: 400
    readonly property real brandGap: 10
    // The texts of the name and code fields, which keep them here once made.
    property string name: ""
    property string code: ""

    // Makes the fields the step shows that were not needed before.
    function makeFields() {
        if (form.signUp && !form.codeStep && nameSlot.status === Loader.Null) {
            nameSlot.setSource("SignInNameField.qml", { form: form });
        }
        if (form.codeStep && codeSlot.status === Loader.Null) {
            codeSlot.setSource("SignInCodeField.qml", { form: form });
            codeActions.setSource("SignInCodeActions.qml", {});
        }
    }

    function mainAction() {
        if (form.busy) {
            return;
        }
        if (form.codeStep) {
            Auth.verifyCode(form.code);
        } else {
            Auth.sendCode(emailField.text, form.name);
        }
    }

    function focusForStep() {
        if (form.codeStep) {
            codeSlot.forceActiveFocus();
        } else if (form.signUp) {
            nameSlot.forceActiveFocus();
        } else {
            emailField.forceActiveFocus();
        }
    }

    // The field an error is about: the code in the code step; in the address
    // step the name when signing up without one, otherwise the address.
    function focusForError() {
        if (form.codeStep) {
            codeSlot.forceActiveFocus();
        } else if (form.signUp && form.name.trim().length === 0) {
            nameSlot.forceActiveFocus();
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
    onCodeStepChanged: {
        makeFields();
        Qt.callLater(form.focusForStep); // qmllint disable type
    }
    onSignUpChanged: {
        makeFields();
        if (!form.codeStep) {
            Qt.callLater(form.focusForStep); // qmllint disable type
        }
    }
    Component.onCompleted: {
        emailField.text = Auth.email;
        makeFields();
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

            Loader {
                id: nameSlot
                Layout.fillWidth: true
                visible: !form.codeStep && form.signUp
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

            Loader {
                id: codeSlot
                Layout.fillWidth: true
                visible: form.codeStep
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

            Loader {
                id: codeActions
                Layout.fillWidth: true
                visible: form.codeStep
            }
        }
    }
}
