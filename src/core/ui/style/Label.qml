pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// Text of the screens: plain text in the main colour unless told otherwise.
T.Label {
    color: AppTheme.text
    font: AppTheme.bodyMedium
    textFormat: Text.PlainText
    linkColor: AppTheme.accent
}
