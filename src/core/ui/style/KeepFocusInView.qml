pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// Keeps what a page's (or a dialog's) Flickable is about in view. Whenever
// the keyboard focus moves to an item inside the Flickable, and when the
// Flickable is resized, it scrolls the least it must to show that item with a
// margin around it (an item taller than the view shows its top). A page may
// bring a larger part into view the same way (a button with what it shows
// below it). scrollByKey() gives Page Up and Page Down to the page, so text
// between the controls can be read from the keyboard too (scrollPage() for a
// view that takes the keys another way). A header lying over the top of the
// Flickable is kept clear of with `topInset`.
QtObject {
    id: keeper

    required property Flickable flickable
    readonly property Item focused: flickable.Window.activeFocusItem
    readonly property real margin: AppTheme.spacingL
    property real topInset: 0
    // What is brought into view once the change under way has been laid out.
    property Item target: null

    // The keeper moved the Flickable for the keyboard, as a person would.
    signal scrolled()

    function bringIntoView(item) {
        target = item;
        Qt.callLater(keeper.revealTarget);
    }

    // Whether `item` lies in the Flickable's content.
    function contains(item) {
        for (let up = item; up; up = up.parent) {
            if (up === flickable.contentItem) {
                return true;
            }
        }
        return false;
    }

    // Rows and columns place their children when the next frame is made:
    // placed now, inside the item first and then outwards, the item has the
    // size and position it will have.
    function settle(item) {
        settleInside(item);
        for (let up = item.parent; up && up !== flickable.contentItem; up = up.parent) {
            if (typeof up.forceLayout === "function") {
                up.forceLayout();
            }
        }
    }
    function settleInside(item) {
        for (let i = 0; i < item.children.length; ++i) {
            settleInside(item.children[i]);
        }
        if (typeof item.forceLayout === "function") {
            item.forceLayout();
        }
    }

    // Within the Flickable's range, its margins included.
    function scrollTo(y) {
        const top = flickable.originY - flickable.topMargin;
        const bottom = Math.max(top, flickable.originY + flickable.contentHeight
                                     + flickable.bottomMargin - flickable.height);
        flickable.contentY = Math.max(top, Math.min(bottom, y));
    }

    function revealTarget() {
        const item = target;
        target = null;
        if (!item || !item.visible || !contains(item)) {
            return;
        }
        settle(item);
        const box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        let y = flickable.contentY;
        if (box.y + box.height + margin > y + flickable.height) {
            y = box.y + box.height + margin - flickable.height;
        }
        if (box.y - margin - topInset < y) {
            y = box.y - margin - topInset;
        }
        scrollTo(y);
        scrolled();
    }

    function scrollByKey(event) {
        if (event.key !== Qt.Key_PageUp && event.key !== Qt.Key_PageDown) {
            return;
        }
        scrollPage(event.key === Qt.Key_PageUp ? -1 : 1);
        event.accepted = true;
    }

    // One view's height less the margins, down for 1 and up for -1.
    function scrollPage(direction) {
        const step = Math.max(flickable.height - 2 * margin, margin);
        scrollTo(flickable.contentY + direction * step);
        scrolled();
    }

    onFocusedChanged: {
        if (focused && contains(focused)) {
            bringIntoView(focused);
        }
    }
    readonly property Connections resizes: Connections {
        target: keeper.flickable
        function onHeightChanged() {
            if (keeper.focused && keeper.contains(keeper.focused)) {
                keeper.bringIntoView(keeper.focused);
            }
        }
    }
}
