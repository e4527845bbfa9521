pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A circular progress spinner in the accent colour.
T.BusyIndicator {
    id: control

    property color color: AppTheme.accent

    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    contentItem: Item {
        implicitWidth: 18
        implicitHeight: 18
        visible: control.running

        SpinnerArc {
            anchors.fill: parent
            color: control.color
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: control.running && control.visible && !AppTheme.reduceMotion
            }
        }
    }
}
