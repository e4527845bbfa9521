pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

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
    // A level that needs the user's attention, and one that is fine.
    readonly property color warning: "#FFFF8A3D"
    readonly property color success: "#FF5BD98A"
    readonly property color fieldFill: "#66050916"
    readonly property color outlinedButtonFill: "#0DFFFFFF"
    readonly property color chipFill: "#0FFFFFFF"
    readonly property color selectionIndicator: "#1FFFFFFF"
    // The accent and the texts at the opacities the screens use: a tint's
    // name ends in its opacity in percent. The accent's tints keep the
    // fractions they were first drawn with (#FFB547 to two or three places),
    // so the screens draw exactly as before.
    readonly property color accentTint10: Qt.rgba(1, 0.71, 0.278, 0.10)
    readonly property color accentTint14: Qt.rgba(1, 0.71, 0.278, 0.14)
    readonly property color accentTint16: Qt.rgba(1, 0.71, 0.278, 0.16)
    readonly property color accentTint35: Qt.rgba(1, 0.71, 0.278, 0.35)
    readonly property color accentTint45: Qt.rgba(1, 0.71, 0.278, 0.45)
    readonly property color textTint75: Qt.rgba(text.r, text.g, text.b, 0.75)
    readonly property color mutedTint40: Qt.rgba(muted.r, muted.g, muted.b, 0.4)
    // A faint white wash (the brand mark's plate).
    readonly property color whiteTint06: "#0FFFFFFF"
    // Glass panels: the tint over the backdrop and the sheen from top to
    // bottom.
    readonly property color glassTint: cardFill
    readonly property color glassSheenTop: "#1AFFFFFF"
    readonly property color glassSheenBottom: "#08FFFFFF"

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
    readonly property font labelSmall: Qt.font({ family: fontFamily, pixelSize: 12 })
    // A one-time code being typed: large, with room between the digits.
    readonly property font codeEntry: Qt.font({ family: fontFamily, pixelSize: 24, letterSpacing: 6 })
    // Code: the generic monospaced family (the start-up names the faces that
    // stand in for it where a system has no such alias), at 14 logical pixels
    // and 14.5 on a tight window.
    readonly property string codeFontFamily: "monospace"
    readonly property font code: codeFont(14)
    readonly property font codeTight: codeFont(14.5)
    // A font takes a fractional size only in points, converted at the
    // primary screen's logical DPI, which text is laid out at (the theme is
    // no item, so its Screen is the primary one). Qt.font() would cut the
    // points to a whole number; set on the font they keep their fraction.
    function codeFont(pixels: real): font {
        const made = Qt.font({ family: codeFontFamily });
        made.pointSize = pixels * 72 / (Screen.logicalPixelDensity * 25.4);
        return made;
    }
    readonly property real bodyLargeLineHeight: 1.45
    readonly property real bodyMediumLineHeight: 1.45
    readonly property real bodySmallLineHeight: 1.4

    // Spacing scale: the gaps, margins and paddings of the screens.
    readonly property real spacingXxs: 2
    readonly property real spacingXs: 4
    readonly property real spacingS: 8
    readonly property real spacingM: 12
    readonly property real spacingL: 16
    readonly property real spacingXl: 24
    // The room around a page's content, and inside a card.
    readonly property real pageMargin: spacingXl
    readonly property real cardPadding: 20

    // Sizes
    readonly property real hairline: 1
    readonly property real iconSize: 22
    readonly property real smallIconSize: 16
    readonly property real largeIconSize: 26
    readonly property real controlHeight: 40
    readonly property real chipHeight: 32
    readonly property real compactChipHeight: 24
    readonly property real avatarSize: 32
    readonly property real navigationItemHeight: 44
    readonly property real accentDotSize: 10
    // A spinner on a line of text that says what is awaited.
    readonly property real inlineSpinnerSize: 24
    // A page's own bar above its content (a practice session's clock and
    // End).
    readonly property real pageBarHeight: 64

    // Navigation: the compact window's bottom bar, the medium window's rail,
    // the collapsed sidebar's strip, and the narrowest sidebar together with
    // the room it always leaves to the page.
    readonly property real navigationBarHeight: 72
    readonly property real railWidth: 76
    readonly property real collapsedSidebarWidth: 52
    readonly property real sidebarMinWidth: 160
    readonly property real pageMinWidth: 600

    // The widest a page's column of content grows, and the widest a column
    // of cards grows where it has the page to itself.
    readonly property real contentMaxWidth: 720
    readonly property real cardColumnMaxWidth: 760
    // The widest a page's one message grows (an empty list, a session that
    // cannot be read), and the widest a stored session's detail grows.
    readonly property real messageMaxWidth: 520
    readonly property real detailMaxWidth: 880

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
