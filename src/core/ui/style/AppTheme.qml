pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The application's one theme: the dark palette, the type scale and the
// shapes every control of the style and every screen uses.
QtObject {
    // Palette
    readonly property color backdrop: "#FF0A1024"
    readonly property color surface: "#FF161E39"
    readonly property color cardFill: "#991A2340"
    readonly property color raisedFill: "#B3253153"
    readonly property color accent: "#FFFFB547"
    readonly property color textOnAccent: "#FF2A1B00"
    readonly property color text: "#FFEEF1F8"
    readonly property color muted: "#FF9BA4C2"
    readonly property color outline: "#2ED8E0FF"
    readonly property color error: "#FFFF7A7A"
    readonly property color textOnError: "#FF0A1024"
    readonly property color fieldFill: "#66050916"
    readonly property color outlinedButtonFill: "#0DFFFFFF"
    readonly property color chipFill: "#0FFFFFFF"
    readonly property color selectionIndicator: "#1FFFFFFF"

    // Type scale
    readonly property string fontFamily: "Atkinson Hyperlegible"
    readonly property font headlineMedium: Qt.font({ family: fontFamily, pixelSize: 28, weight: Font.Bold })
    readonly property font headlineSmall: Qt.font({ family: fontFamily, pixelSize: 24, weight: Font.Bold })
    readonly property font titleLarge: Qt.font({ family: fontFamily, pixelSize: 20, weight: Font.Bold })
    readonly property font titleMedium: Qt.font({ family: fontFamily, pixelSize: 17, weight: Font.Bold })
    readonly property font titleSmall: Qt.font({ family: fontFamily, pixelSize: 15, weight: Font.Bold })
    readonly property font bodyLarge: Qt.font({ family: fontFamily, pixelSize: 17 })
    readonly property font bodyMedium: Qt.font({ family: fontFamily, pixelSize: 15 })
    readonly property font bodySmall: Qt.font({ family: fontFamily, pixelSize: 13 })
    readonly property font labelLarge: Qt.font({ family: fontFamily, pixelSize: 15, weight: Font.Bold })
    readonly property font labelMedium: Qt.font({ family: fontFamily, pixelSize: 13 })
    readonly property real bodyLargeLineHeight: 1.45
    readonly property real bodyMediumLineHeight: 1.45
    readonly property real bodySmallLineHeight: 1.4

    // Shapes
    readonly property real cardRadius: 20
    readonly property real fieldRadius: 12
    readonly property real textButtonRadius: 12
    readonly property real snackRadius: 12
    readonly property real tooltipRadius: 12
    readonly property real dialogRadius: 20
    readonly property real menuRadius: 12
    readonly property real checkBoxRadius: 5

    // Page transitions: the page coming in fades in with an ease-out curve
    // while the page it replaces fades out linearly, both over this time.
    readonly property int pageTransitionMs: 300

    // The keyboard focus ring drawn around the focused control.
    readonly property color focusRing: accent
    readonly property real focusRingWidth: 2

    // The platform's request to switch animations off; the toolkit has no
    // such setting here, so animations run.
    readonly property bool reduceMotion: false
}
