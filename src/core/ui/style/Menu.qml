pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    margins: 0
    verticalPadding: 8

    delegate: MenuItem {}

    // As wide as its widest item (a list view's own width says nothing of
    // its rows), and never wider than the window, which the zero margins
    // keep it within.
    width: T.Overlay.overlay ? Math.min(implicitWidth, T.Overlay.overlay.width) : implicitWidth

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0;
            for (let index = 0; index < control.count; ++index) {
                const item = control.itemAt(index);
                if (item) {
                    widest = Math.max(widest, item.implicitWidth);
                }
            }
            return widest;
        }
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        color: AppTheme.surface
        radius: AppTheme.menuRadius
        border.width: AppTheme.hairline
        border.color: AppTheme.outline
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
