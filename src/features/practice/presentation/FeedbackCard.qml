pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The card of one scored answer: the score out of ten (in the accent colour
// from 7 up), what was good and what could also be covered.
LitCard {
    id: card

    required property int score
    required property list<string> good
    required property list<string> missed

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: AppTheme.spacingXs

        Label {
            objectName: "feedbackScore"
            text: AppLocalizations.practiceScore(card.score)
            font: AppTheme.headlineMedium
            color: card.score >= 7 ? AppTheme.accent : AppTheme.text
        }

        Label {
            visible: card.good.length > 0
            topPadding: AppTheme.spacingM
            text: AppLocalizations.practiceWhatWasGood
            font: AppTheme.titleSmall
        }
        Repeater {
            model: card.good
            delegate: Bullet {
                required property string modelData
                width: column.width
                line: modelData
            }
        }

        Label {
            visible: card.missed.length > 0
            topPadding: AppTheme.spacingM
            text: AppLocalizations.practiceCouldCover
            font: AppTheme.titleSmall
        }
        Repeater {
            model: card.missed
            delegate: Bullet {
                required property string modelData
                width: column.width
                line: modelData
            }
        }
    }
}
