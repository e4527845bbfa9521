pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Ui
import Tandiq.Style

// The card of one scored answer: the score out of ten (amber from 7 up), what
// was good and what could also be covered.
LitCard {
    id: card

    required property int score
    required property list<string> good
    required property list<string> missed

    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: card.width - 2 * card.padding
        spacing: AppTheme.spacingS

        Label {
            objectName: "feedbackScore"
            text: AppLocalizations.practiceScore(card.score)
            font: AppTheme.headlineSmall
            color: card.score >= 7 ? AppTheme.accent : AppTheme.text
        }
        Column {
            width: parent.width
            visible: card.good.length > 0
            Label {
                text: AppLocalizations.practiceWhatWasGood
                font: AppTheme.titleSmall
            }
            Repeater {
                model: card.good
                delegate: Bullet {
                    required property string modelData
                    width: parent.width
                    line: modelData
                }
            }
        }
        Column {
            width: parent.width
            visible: card.missed.length > 0
            Label {
                text: AppLocalizations.practiceCouldCover
                font: AppTheme.titleSmall
            }
            Repeater {
                model: card.missed
                delegate: Bullet {
                    required property string modelData
                    width: parent.width
                    line: modelData
                }
            }
        }
    }
}
