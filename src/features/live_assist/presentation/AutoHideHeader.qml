pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.LiveAssist
import Tandiq.Style
import Tandiq.Ui

// The header above the content, or, while `autoHide`, lying over the
// content's top edge: shown for a while when auto-hide begins, hidden by a
// tap, shown again for a while by the next one. Taps are watched everywhere
// inside, on controls too, without taking them from the controls.
TapWatcher {
    id: frame

    property bool autoHide: false
    property alias header: headerHolder.data
    default property alias content: contentHolder.data
    // How long the header stays after it was shown for a while, and how long
    // it takes to slide.
    property int showMillis: 4000
    readonly property int slideMillis: AppTheme.reduceMotion ? 0 : 200
    readonly property bool shown: memo.shown
    readonly property real headerHeight: headerHolder.height
    // The height the header covers of the content while it lies over it.
    readonly property real overlayHeight: autoHide ? headerHeight + AppTheme.hairline : 0

    QtObject {
        id: memo
        property bool shown: true
    }

    function showForAWhile() {
        hideTimer.stop();
        memo.shown = true;
        hideTimer.start();
    }

    onTapped: {
        if (!autoHide) {
            return;
        }
        if (memo.shown) {
            hideTimer.stop();
            memo.shown = false;
        } else {
            showForAWhile();
        }
    }
    onAutoHideChanged: {
        if (autoHide) {
            showForAWhile();
        } else {
            hideTimer.stop();
            memo.shown = true;
        }
    }
    Component.onCompleted: {
        if (autoHide) {
            showForAWhile();
        }
    }

    Timer {
        id: hideTimer
        interval: frame.showMillis
        onTriggered: memo.shown = false
    }

    Item {
        id: contentHolder
        objectName: "liveContent"
        x: 0
        y: frame.autoHide ? 0 : frame.headerHeight + AppTheme.hairline
        width: frame.width
        height: frame.height - y
    }

    Rectangle {
        id: headerPlate
        objectName: "liveHeader"
        width: frame.width
        height: frame.headerHeight + AppTheme.hairline
        y: memo.shown || !frame.autoHide ? 0 : -1.1 * height
        visible: y > -height
        color: frame.autoHide ? AppTheme.backdrop : "transparent"
        Behavior on y {
            enabled: frame.autoHide
            NumberAnimation { duration: frame.slideMillis; easing.type: Easing.OutCubic }
        }

        Item {
            id: headerHolder
            width: frame.width
            height: childrenRect.height
        }
        Divider {
            y: frame.headerHeight
            width: frame.width
        }
    }
}
