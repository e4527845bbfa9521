pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A bottom navigation bar on a glass panel: one destination per row of the
// list model `destinations` (roles iconName and label), then, when
// `extraLabel` is set, one more item that is not a destination (such as
// "More"); `selectedIndex` is marked (-1 for none).
GlassPanel {
    id: bar

    property alias destinations: destinationItems.model
    property int selectedIndex: -1
    property string extraIconName
    property string extraLabel
    readonly property int itemCount: destinationItems.count + (extraLabel.length > 0 ? 1 : 0)
    signal destinationSelected(int index)
    // `withKeyboard`: the extra item was chosen from the keyboard, so what it
    // opens shows where the focus went.
    signal extraSelected(bool withKeyboard)

    implicitHeight: AppTheme.navigationBarHeight
    tint: "transparent"

    Row {
        anchors.fill: parent

        Repeater {
            id: destinationItems
            delegate: NavigationBarItem {
                required property int index
                required iconName
                required label
                objectName: "navBarItem" + index
                width: bar.width / Math.max(1, bar.itemCount)
                height: bar.height
                selected: index === bar.selectedIndex
                onClicked: bar.destinationSelected(index)
            }
        }

        NavigationBarItem {
            objectName: "navBarItem" + destinationItems.count
            visible: bar.extraLabel.length > 0
            width: bar.width / Math.max(1, bar.itemCount)
            height: bar.height
            iconName: bar.extraIconName
            label: bar.extraLabel
            selected: destinationItems.count === bar.selectedIndex
            onClicked: bar.extraSelected(visualFocus)
        }
    }
}
