pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// One line of a list: a bullet, two spaces and the text, a small gap above.
Label {
    topPadding: AppTheme.spacingXs
    wrapMode: Text.Wrap
    lineHeight: AppTheme.bodyMediumLineHeight
    property string line
    text: "\u2022  " + line
}
