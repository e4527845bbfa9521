pragma ComponentBehavior: Bound
import QtQuick

// A place in a ResponsiveLayout's content for an item made once outside it.
// The slot moves the item in rather than the layout making it anew, so a
// change of layout keeps what the item holds: typed text, an open dialog, a
// running recording. The item takes the slot's width; the slot takes the
// item's height. A layout makes its new content before it lets the old one
// go, so the item moves from slot to slot without leaving the window.
Item {
    id: slot

    required property Item content

    implicitHeight: content ? content.height : 0

    Component.onCompleted: {
        if (!content) {
            return;
        }
        content.parent = slot;
        content.x = 0;
        content.y = 0;
        content.width = Qt.binding(() => slot.width);
    }
}
