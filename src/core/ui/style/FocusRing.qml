pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// The ring around a control that has the keyboard focus: an amber outline
// just outside the control's shape. It shows only for focus that came from
// the keyboard (Tab, Backtab, a shortcut), not for a click. An item that is
// not a control says itself when its ring shows.
Rectangle {
    id: ring
    objectName: "focusRing"

    // The control whose focus the ring shows, and the corner radius of the
    // shape the ring surrounds (the parent's bounds).
    property T.Control control
    property bool shown: control !== null && control.visualFocus
    property real cornerRadius: 0
    readonly property real gap: 2

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: cornerRadius > 0 ? cornerRadius + gap + border.width : 0
    color: "transparent"
    border.width: AppTheme.focusRingWidth
    border.color: AppTheme.focusRing
    visible: shown
}
