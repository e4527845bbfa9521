pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The card of one scored answer: the score out of ten (in the accent colour
// from 7 on), what was good and what could also be covered.
Frame {
    id: card

    required property int score
    required property list<string> good
    required property list<string> missed

    Column {
        width: card.availableWidth
        spacing: AppTheme.spacingS

        Text {
            objectName: "feedbackScore"
            text: AppLocalizations.practiceScore(card.score)
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: card.score >= 7 ? AppTheme.accent : AppTheme.text
        }

        Column {
            objectName: "feedbackGood"
            width: parent.width
            visible: card.good.length > 0
            Text {
                text: AppLocalizations.practiceWhatWasGood
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.good
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }

        Column {
            objectName: "feedbackMissed"
            width: parent.width
            visible: card.missed.length > 0
            Text {
                text: AppLocalizations.practiceCouldCover
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.missed
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }
    }
}
