pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A round status light; on air it pulses a ring behind the dot.
// The pulse is stepped by a timer at a low rate rather than animated every
// frame: each step redraws the window, and a light that sits on an idle
// screen must not keep the renderer busy.
Item {
    id: light

    property int lightState: LightState.Off
    property real size: 12
    readonly property real ringWidth: 1.5
    // v of the pulse, 0 to 1; rests at 1 when not pulsing.
    property real pulse: 1
    readonly property bool pulsing: lightState === LightState.OnAir && !AppTheme.reduceMotion

    implicitWidth: size * 2
    implicitHeight: size * 2

    // One way of the pulse, and the time between two of its steps.
    readonly property int pulseHalfPeriodMs: 1400
    readonly property int pulseStepMs: 100
    property double pulseStartedAt: 0

    onPulsingChanged: {
        if (pulsing) {
            pulseStartedAt = Date.now();
            pulse = 0;
        } else {
            pulse = 1;
        }
    }
    Component.onCompleted: {
        if (pulsing) {
            pulseStartedAt = Date.now();
            pulse = 0;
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
        border.width: light.ringWidth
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
        color: light.lightState === LightState.Warming ? AppTheme.accentTint45
             : light.lightState === LightState.OnAir ? AppTheme.accent
             : light.lightState === LightState.Fault ? AppTheme.error
             : AppTheme.outline
        border.width: light.lightState === LightState.Off ? AppTheme.hairline : 0
        border.color: AppTheme.mutedTint40
    }

    // Forward and back: v rises from 0 to 1 over one half period, then falls.
    Timer {
        interval: light.pulseStepMs
        repeat: true
        running: light.pulsing
        onTriggered: {
            const half = light.pulseHalfPeriodMs;
            const t = (Date.now() - light.pulseStartedAt) % (2 * half);
            light.pulse = t < half ? t / half : 2 - t / half;
        }
    }
}
