pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: 24
    topPadding: 16
    modal: true
    anchors.centerIn: T.Overlay.overlay

    background: Rectangle {
        color: AppTheme.surface
        radius: AppTheme.dialogRadius
    }

    // A kit icon before the title; none when empty.
    property string iconName

    header: Text {
        id: heading
        readonly property bool hasIcon: control.iconName.length > 0
        text: control.title
        visible: control.title.length > 0
        textFormat: Text.PlainText
        font: AppTheme.headlineSmall
        color: AppTheme.text
        padding: 24
        bottomPadding: 0
        leftPadding: hasIcon ? 24 + AppTheme.iconSize + AppTheme.spacingS : 24
        wrapMode: Text.Wrap

        FontMetrics {
            id: headingMetrics
            font: heading.font
        }
        Icon {
            objectName: "dialogTitleIcon"
            visible: heading.hasIcon
            name: control.iconName
            color: AppTheme.accent
            width: AppTheme.iconSize
            height: AppTheme.iconSize
            x: 24
            // Centred on the title's first line.
            y: heading.topPadding + (headingMetrics.height - height) / 2
        }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
