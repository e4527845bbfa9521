pragma ComponentBehavior: Bound
import QtQuick

// The outermost view: shows the application at once and adds nothing to it.
Item {
    id: gate
    objectName: "modelGate"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
