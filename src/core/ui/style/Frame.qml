pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A card: translucent fill, corners rounded 20, no outline, no shadow.
T.Frame {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: AppTheme.cardPadding

    background: Rectangle {
        color: AppTheme.cardFill
        radius: AppTheme.cardRadius
    }
}
