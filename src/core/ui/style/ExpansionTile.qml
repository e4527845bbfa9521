pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// A section with a title that opens and closes its body; no borders.
Column {
    id: tile

    property string title
    property bool expanded: false
    default property alias body: bodyHolder.data
    signal toggled(bool expanded)

    // The header is at least this tall; the chevron at its end is as wide as
    // the room kept for it.
    readonly property real headerMinHeight: 24
    readonly property real chevronSize: 20

    spacing: AppTheme.spacingS

    FontMetrics {
        id: titleMetrics
        font: AppTheme.titleSmall
    }

    ItemDelegate {
        id: header
        objectName: "expansionHeader"
        width: parent.width
        leftPadding: 0
        rightPadding: 0
        // Opened and closed from the keyboard too (Tab to it, Space).
        focusPolicy: Qt.StrongFocus
        contentItem: Item {
            implicitHeight: Math.max(titleMetrics.height, tile.headerMinHeight)
            Text {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: tile.chevronSize
                anchors.verticalCenter: parent.verticalCenter
                text: tile.title
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.text
                elide: Text.ElideRight
            }
            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: tile.chevronSize
                height: tile.chevronSize
                name: "chevronsRight"
                color: AppTheme.muted
                rotation: tile.expanded ? -90 : 90
            }
        }
        background: FocusRing { control: header; cornerRadius: AppTheme.textButtonRadius }
        onClicked: {
            tile.expanded = !tile.expanded;
            tile.toggled(tile.expanded);
        }
    }

    Item {
        id: bodyHolder
        width: parent.width
        visible: tile.expanded
        implicitHeight: childrenRect.height
        height: visible ? implicitHeight : 0
    }
}
