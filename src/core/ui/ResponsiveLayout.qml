pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui

// Shows one of three contents by the window's width: compact below 600,
// medium from 600 up to and including 1024, expanded above.
Item {
    id: layout

    property Component compact
    property Component medium
    property Component expanded
    property real windowWidth: Window.width
    readonly property int sizeClass: Responsive.sizeClassFor(windowWidth)
    readonly property QtObject item: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: layout.sizeClass === Responsive.Compact ? layout.compact
                       : layout.sizeClass === Responsive.Medium ? layout.medium
                       : layout.expanded
    }
}
