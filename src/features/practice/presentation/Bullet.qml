pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.Style

// One line of a list in a card: a bullet, two spaces and the line.
Label {
    property string line

    topPadding: AppTheme.spacingXs
    text: "\u2022  " + line
    wrapMode: Text.Wrap
    lineHeight: AppTheme.bodyMediumLineHeight
}
