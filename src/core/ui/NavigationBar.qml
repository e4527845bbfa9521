pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A bottom navigation bar on a glass panel: one destination per entry of
// `destinations` ({icon, label}); `selectedIndex` is marked (-1 for none).
GlassPanel {
    id: bar

    property var destinations: []
    property int selectedIndex: -1
    signal destinationSelected(int index)

    implicitHeight: AppTheme.navigationBarHeight
    tint: "transparent"

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.destinations
            delegate: NavigationBarItem {
                required property int index
                required property var modelData
                objectName: "navBarItem" + index
                width: bar.width / Math.max(1, bar.destinations.length)
                height: bar.height
                iconName: modelData.icon
                label: modelData.label
                selected: index === bar.selectedIndex
                onClicked: bar.destinationSelected(index)
            }
        }
    }
}
