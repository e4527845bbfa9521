pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Ui
import Tandiq.Style

// How the list of weak topics works: a heading and five lines, each after a
// small amber mark.
LitCard {
    id: note

    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: note.width - 2 * note.padding
        spacing: AppTheme.spacingS

        Label {
            width: parent.width
            text: AppLocalizations.topicsNoteTitle
            font: AppTheme.titleSmall
            wrapMode: Text.Wrap
        }
        Repeater {
            model: [
                { icon: "trendingUp", text: AppLocalizations.topicsNoteAdded },
                { icon: "add", text: AppLocalizations.topicsNoteYours },
                { icon: "badge", text: AppLocalizations.topicsNoteLearned },
                { icon: "target", text: AppLocalizations.topicsNoteSelect },
                { icon: "school", text: AppLocalizations.topicsNoteNew }
            ]
            delegate: Item {
                id: line
                required property var modelData
                width: column.width
                implicitHeight: Math.max(lineText.implicitHeight, AppTheme.smallIconSize)
                Icon {
                    y: 2
                    width: AppTheme.smallIconSize
                    height: AppTheme.smallIconSize
                    name: line.modelData.icon
                    color: AppTheme.accent
                }
                Label {
                    id: lineText
                    x: AppTheme.smallIconSize + AppTheme.spacingS
                    width: parent.width - x
                    text: line.modelData.text
                    wrapMode: Text.Wrap
                    color: AppTheme.textTint75
                }
            }
        }
    }
}
