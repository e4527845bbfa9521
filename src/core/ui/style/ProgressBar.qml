pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.ProgressBar {
    id: control

    // The filled part's colour.
    property color barColor: AppTheme.accent

    implicitWidth: 200
    implicitHeight: 4

    contentItem: Item {
        Rectangle {
            width: control.indeterminate ? parent.width / 3 : control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: control.barColor
            SequentialAnimation on x {
                running: control.indeterminate && control.visible && !AppTheme.reduceMotion
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: control.availableWidth * 2 / 3; duration: 900 }
                NumberAnimation { from: control.availableWidth * 2 / 3; to: 0; duration: 900 }
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: height / 2
        color: AppTheme.raisedFill
    }
}
