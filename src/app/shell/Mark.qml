pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The application's small logo: a rounded square with an accent dot.
Rectangle {
    // The logo's own proportions: a 28-pixel square with corners of 8.
    readonly property real size: 28
    readonly property real cornerRadius: 8

    implicitWidth: size
    implicitHeight: size
    radius: cornerRadius
    color: AppTheme.whiteTint06
    border.width: AppTheme.hairline
    border.color: AppTheme.outline

    Rectangle {
        anchors.centerIn: parent
        width: AppTheme.accentDotSize
        height: AppTheme.accentDotSize
        radius: width / 2
        color: AppTheme.accent
    }
}
