pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Style

// What the user sees when start-up failed: what went wrong and a way to quit.
// Quitting, by the button or by closing the window, ends the program with a
// failure exit code.
Window {
    id: window
    objectName: "startupFailureWindow"

    required property string message

    // The first size: room for a few lines of the message and the button.
    readonly property int initialWidth: 560
    readonly property int initialHeight: 320

    width: initialWidth
    height: initialHeight
    visible: true
    color: AppTheme.backdrop
    title: AppLocalizations.appTitle

    onClosing: function(close) {
        close.accepted = false;
        Qt.exit(1);
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.pageMargin
        spacing: AppTheme.spacingM

        Label {
            Layout.fillWidth: true
            text: AppLocalizations.appStartFailedTitle
            font: AppTheme.titleLarge
            color: AppTheme.text
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: AppLocalizations.appStartFailedHint
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                objectName: "startupFailureMessage"
                text: window.message
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                color: AppTheme.error
            }
        }
        Button {
            objectName: "quitButton"
            Layout.alignment: Qt.AlignRight
            text: AppLocalizations.appQuit
            focus: true
            onClicked: Qt.exit(1)
        }
    }
}
