pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.Style

// Two or more segments of which exactly one is chosen, shown without a check
// mark. Choosing another segment reports `activated(index)`; the owner sets
// `currentIndex` from its state.
Rectangle {
    id: segmented

    property var model: []
    property int currentIndex: 0
    signal activated(int index)

    implicitWidth: row.implicitWidth
    implicitHeight: AppTheme.controlHeight
    radius: height / 2
    color: "transparent"
    border.width: AppTheme.hairline
    border.color: AppTheme.outline
    opacity: enabled ? 1 : 0.5

    Row {
        id: row
        anchors.fill: parent

        Repeater {
            model: segmented.model
            delegate: T.AbstractButton {
                id: segment
                required property int index
                required property string modelData
                objectName: "segment" + index
                width: segmented.width / Math.max(1, segmented.model.length)
                height: segmented.height
                hoverEnabled: true
                checked: index === segmented.currentIndex
                enabled: segmented.enabled
                readonly property color fill: checked ? Qt.rgba(1, 0.71, 0.278, 0.18)
                                            : hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                readonly property bool first: index === 0
                readonly property bool last: index === segmented.model.length - 1
                onClicked: {
                    if (index !== segmented.currentIndex) {
                        segmented.activated(index);
                    }
                }

                background: Item {
                    // Rounded on the outer end, square where segments meet:
                    // a wider rounded shape cut off by the segment's bounds.
                    Item {
                        anchors.fill: parent
                        anchors.margins: segmented.border.width
                        clip: true
                        Rectangle {
                            readonly property real overhang: segment.first === segment.last ? 0 : height
                            x: segment.last && !segment.first ? -overhang : 0
                            width: parent.width + overhang
                            height: parent.height
                            radius: segment.first || segment.last ? height / 2 : 0
                            color: segment.fill
                        }
                    }
                    Rectangle {
                        visible: segment.index > 0
                        width: AppTheme.hairline
                        height: parent.height
                        color: AppTheme.outline
                    }
                    FocusRing {
                        anchors.margins: 2
                        control: segment
                        cornerRadius: height / 2
                    }
                }
                contentItem: Text {
                    text: segment.modelData
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: segment.checked ? AppTheme.accent : AppTheme.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
