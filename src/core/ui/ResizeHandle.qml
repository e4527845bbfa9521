pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// Shows its content with an 8-pixel strip along its right edge (left edge
// when `leftEdge`) that resizes the pane: a horizontal drag proposes the
// width at the drag's start plus (minus, on the left edge) the distance
// dragged. The owner limits and stores the width and passes it back in.
Item {
    id: handle

    required property real paneWidth
    property bool leftEdge: false
    signal resizeRequested(real width)
    default property alias content: contentHolder.data

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    ResizeDrag {
        id: drag
        leftEdge: handle.leftEdge
    }

    MouseArea {
        id: strip
        objectName: "resizeStrip"
        width: AppTheme.spacingS
        height: parent.height
        x: handle.leftEdge ? 0 : parent.width - width
        cursorShape: Qt.SizeHorCursor
        preventStealing: true
        property real lastSceneX: 0

        onPressed: function(mouse) {
            drag.begin(handle.paneWidth);
            lastSceneX = strip.mapToItem(null, mouse.x, mouse.y).x;
        }
        onPositionChanged: function(mouse) {
            if (!pressed) {
                return;
            }
            const sceneX = strip.mapToItem(null, mouse.x, mouse.y).x;
            const dx = sceneX - lastSceneX;
            lastSceneX = sceneX;
            handle.resizeRequested(drag.move(dx));
        }
    }
}
