pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// One line of a list inside a card: "•  " and the text, with a small gap
// above it.
Item {
    id: bullet

    required property string text

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight + AppTheme.spacingXs

    Text {
        id: line
        y: AppTheme.spacingXs
        width: bullet.width
        text: "•  " + bullet.text
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        lineHeight: AppTheme.bodyMediumLineHeight
        color: AppTheme.text
        wrapMode: Text.Wrap
    }
}
