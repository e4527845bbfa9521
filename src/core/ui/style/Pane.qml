pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

// Page background: transparent, so the studio backdrop shows through.
T.Pane {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 0

    background: Item {}
}
