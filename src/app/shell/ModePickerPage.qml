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

    // The content's widest, and the least room for two tiles side by side.
    readonly property real maxContentWidth: AppTheme.contentMaxWidth
    readonly property real sideBySideWidth: 520

    ModePicker {
        id: picker
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 2 * AppTheme.pageMargin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: scroller
        }

        Column {
            id: content
            objectName: "modePickerContent"
            width: Math.min(page.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: Math.max(AppTheme.pageMargin, (scroller.height - implicitHeight) / 2)
            spacing: AppTheme.spacingXl

            readonly property bool sideBySide: width >= page.sideBySideWidth
            readonly property real tileWidth: sideBySide ? (width - tiles.spacing) / 2 : width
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
                id: tiles
                objectName: "modeTiles"
                width: parent.width
                spacing: AppTheme.spacingL

                Tile {
                    id: liveTile
                    objectName: "liveTile"
                    width: content.tileWidth
                    height: content.tileHeight > 0 ? content.tileHeight : implicitHeight
                    iconName: "soundWave"
                    title: AppLocalizations.modeLiveTitle
                    description: AppLocalizations.modeLiveDescription
                    onClicked: picker.pick(AppMode.Live)
                }
                Tile {
                    id: practiceTile
                    objectName: "practiceTile"
                    width: content.tileWidth
                    height: content.tileHeight > 0 ? content.tileHeight : implicitHeight
                    iconName: "school"
                    title: AppLocalizations.modePracticeTitle
                    description: AppLocalizations.modePracticeDescription
                    onClicked: picker.pick(AppMode.Practice)
                }
            }
        }
    }
}
