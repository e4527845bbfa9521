import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A round status light; on air it pulses a ring behind the dot.
Item {
    id: light

    property int lightState: LightState.Off
    property real size: 12
    // v of the pulse, 0 to 1; rests at 1 when not pulsing.
    property real pulse: 1
    readonly property bool pulsing: lightState === LightState.OnAir && !AppTheme.reduceMotion

    implicitWidth: size * 2
    implicitHeight: size * 2

    onPulsingChanged: {
        if (!pulsing) {
            pulse = 1;
        }
    }

    Rectangle {
        id: ring
        objectName: "onAirRing"
        visible: light.lightState === LightState.OnAir
        anchors.centerIn: parent
        width: (1.4 + 0.6 * light.pulse) * light.size
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: AppTheme.accent
        opacity: (1 - light.pulse) * 0.7 + 0.15
    }

    Rectangle {
        id: dot
        objectName: "onAirDot"
        anchors.centerIn: parent
        width: light.size
        height: light.size
        radius: width / 2
        color: light.lightState === LightState.Warming ? Qt.rgba(1, 0.71, 0.278, 0.45)
             : light.lightState === LightState.OnAir ? AppTheme.accent
             : light.lightState === LightState.Fault ? AppTheme.error
             : AppTheme.outline
        border.width: light.lightState === LightState.Off ? 1 : 0
        border.color: Qt.rgba(AppTheme.muted.r, AppTheme.muted.g, AppTheme.muted.b, 0.4)
    }

    SequentialAnimation {
        id: pulseAnimation
        running: light.pulsing
        loops: Animation.Infinite
        NumberAnimation { target: light; property: "pulse"; from: 0; to: 1; duration: 1400 }
        NumberAnimation { target: light; property: "pulse"; from: 1; to: 0; duration: 1400 }
    }
}
