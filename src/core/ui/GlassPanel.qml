pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A square-cornered panel: a flat tint under a faint top-to-bottom sheen,
// with an optional border and inset.
Item {
    id: panel

    property color tint: AppTheme.glassTint
    property real inset: 0
    property real borderWidth: 0
    property color borderColor: AppTheme.outline
    default property alias content: contentHolder.data

    Rectangle {
        anchors.fill: parent
        color: panel.tint
    }

    Rectangle {
        anchors.fill: parent
        border.width: panel.borderWidth
        border.color: panel.borderColor
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.glassSheenTop }
            GradientStop { position: 1; color: AppTheme.glassSheenBottom }
        }
    }

    Item {
        id: contentHolder
        anchors.fill: parent
        anchors.margins: panel.inset
    }
}
