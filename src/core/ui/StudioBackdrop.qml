pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui

// The background of the whole window under every page.
Item {
    id: backdrop

    default property alias content: contentHolder.data

    RoomLight {
        anchors.fill: parent
    }

    Item {
        id: contentHolder
        anchors.fill: parent
    }
}
