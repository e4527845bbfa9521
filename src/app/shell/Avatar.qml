pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Shell
import Tandiq.Style

// A circle with the first character of the display text, or "?".
Rectangle {
    id: avatar
    objectName: "avatar"

    property string displayText
    readonly property string letter: Shell.avatarLetter(displayText)

    implicitWidth: AppTheme.avatarSize
    implicitHeight: AppTheme.avatarSize
    radius: width / 2
    color: AppTheme.accentTint16

    Text {
        anchors.centerIn: parent
        text: avatar.letter
        textFormat: Text.PlainText
        font: AppTheme.labelLarge
        color: AppTheme.accent
    }
}
