pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// A card that reacts to a tap over its whole area: an icon in an
// accent-coloured frame, the title and the muted description, which keeps a
// minimum height of two lines so neighbouring tiles line up.
T.AbstractButton {
    id: tile

    property string iconName
    property string title
    property string description

    // The tile's own proportions: its width when nothing sets one, and the
    // icon's frame.
    readonly property real preferredWidth: 320
    readonly property real iconFrameSize: 48
    readonly property real iconFrameRadius: 14

    hoverEnabled: true
    padding: AppTheme.spacingXl
    implicitWidth: preferredWidth
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardFill
        border.width: AppTheme.hairline
        border.color: tile.hovered ? Qt.rgba(1, 0.71, 0.278, 0.45) : "transparent"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.down ? Qt.rgba(1, 1, 1, 0.06) : tile.hovered ? Qt.rgba(1, 1, 1, 0.03) : "transparent"
        }
        FocusRing { control: tile; cornerRadius: parent.radius }
    }

    FontMetrics {
        id: metrics
        font: AppTheme.bodyMedium
    }

    contentItem: Column {
        spacing: AppTheme.spacingM

        Rectangle {
            width: tile.iconFrameSize
            height: tile.iconFrameSize
            radius: tile.iconFrameRadius
            color: Qt.rgba(1, 0.71, 0.278, 0.14)
            border.width: AppTheme.hairline
            border.color: Qt.rgba(1, 0.71, 0.278, 0.4)
            Icon {
                anchors.centerIn: parent
                width: AppTheme.largeIconSize
                height: AppTheme.largeIconSize
                name: tile.iconName
                color: AppTheme.accent
            }
        }

        Text {
            width: parent.width
            text: tile.title
            textFormat: Text.PlainText
            font: AppTheme.titleLarge
            color: AppTheme.text
            wrapMode: Text.Wrap
        }

        Text {
            width: parent.width
            height: Math.max(implicitHeight, 2 * metrics.height * AppTheme.bodyMediumLineHeight)
            text: tile.description
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            lineHeight: AppTheme.bodyMediumLineHeight
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }
    }
}
