pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The application's small logo: a rounded square with an accent dot.
Rectangle {
    implicitWidth: 28
    implicitHeight: 28
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: AppTheme.outline

    Rectangle {
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: AppTheme.accent
    }
}
