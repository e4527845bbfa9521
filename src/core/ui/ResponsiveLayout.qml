pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui

// Shows one of three contents by the window's width: compact below 600,
// medium from 600 up to and including 1024, expanded above. The content
// fills the layout and is made anew whenever the chosen component changes;
// a content left unset shows nothing. Items that must outlive a change of
// layout are made once outside it and placed with LayoutSlot: the new
// content is made before the old one goes, so they move straight across.
//
// The layout makes the content itself instead of through a Loader: Qt 6.4's
// Loader refuses components declared in files with bound component
// behaviour ("Cannot instantiate bound component outside its creation
// context"), and every QML file here has it.
Item {
    id: layout

    property Component compact
    property Component medium
    property Component expanded
    property real windowWidth: Window.width
    readonly property int sizeClass: Responsive.sizeClassFor(windowWidth)
    readonly property Component current: sizeClass === Responsive.Compact ? compact
                                       : sizeClass === Responsive.Medium ? medium
                                       : expanded
    readonly property Item item: shown.item

    QtObject {
        id: shown
        property Item item: null
        property bool completed: false
    }

    function show() {
        const leaving = shown.item;
        const made = current ? current.createObject(layout) : null;
        if (made) {
            made.anchors.fill = layout;
        }
        shown.item = made;
        if (leaving) {
            leaving.visible = false;
            leaving.anchors.fill = undefined;
            leaving.parent = null;
            leaving.destroy();
        }
    }

    onCurrentChanged: {
        if (shown.completed) {
            show();
        }
    }
    Component.onCompleted: {
        shown.completed = true;
        show();
    }
}
