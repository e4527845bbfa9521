pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.MenuItem {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 16
    rightPadding: 16
    font: AppTheme.bodyLarge
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppTheme.text : AppTheme.muted
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 44
        color: control.down ? Qt.rgba(1, 1, 1, 0.12) : control.highlighted ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    }
}
