pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// Side or bottom sheet on the surface colour.
T.Drawer {
    id: control

    parent: T.Overlay.overlay
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    topPadding: edge === Qt.BottomEdge ? 12 : 0
    bottomPadding: edge === Qt.TopEdge ? 12 : 0

    enter: Transition { SmoothedAnimation { velocity: 5 } }
    exit: Transition { SmoothedAnimation { velocity: 5 } }

    background: Rectangle {
        color: AppTheme.surface
        radius: control.edge === Qt.BottomEdge || control.edge === Qt.TopEdge ? 20 : 0
        Rectangle {
            // Square off the corners that touch the window's edge.
            visible: control.edge === Qt.BottomEdge
            width: parent.width
            height: parent.radius
            anchors.bottom: parent.bottom
            color: parent.color
        }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
