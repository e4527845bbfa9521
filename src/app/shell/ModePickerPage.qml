pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Mode
import Tandiq.Shell
import Tandiq.Style

// "What would you like to do?": Mock Interview (live assist) or Practice.
// Tiles stand side by side from 520 logical pixels of room, stacked below.
Item {
    id: page
    objectName: "modePickerPage"

    ModePicker {
        id: picker
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "modePickerContent"
            width: Math.min(720, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 24

            readonly property bool sideBySide: width >= 520
            readonly property real tileWidth: sideBySide ? (width - 16) / 2 : width
            readonly property real tileHeight: sideBySide
                ? Math.max(liveTile.implicitHeight, practiceTile.implicitHeight) : -1

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: AppLocalizations.modePickerTitle
                font: AppTheme.headlineSmall
                wrapMode: Text.Wrap
            }

            Flow {
                objectName: "modeTiles"
                width: parent.width
                spacing: 16

                ModeTile {
                    id: liveTile
                    objectName: "liveTile"
                    width: content.tileWidth
                    height: content.tileHeight > 0 ? content.tileHeight : implicitHeight
                    iconName: "soundWave"
                    title: AppLocalizations.modeLiveTitle
                    description: AppLocalizations.modeLiveDescription
                    onClicked: picker.pick(AppModeHolder.Live)
                }
                ModeTile {
                    id: practiceTile
                    objectName: "practiceTile"
                    width: content.tileWidth
                    height: content.tileHeight > 0 ? content.tileHeight : implicitHeight
                    iconName: "school"
                    title: AppLocalizations.modePracticeTitle
                    description: AppLocalizations.modePracticeDescription
                    onClicked: picker.pick(AppModeHolder.Practice)
                }
            }
        }
    }
}
