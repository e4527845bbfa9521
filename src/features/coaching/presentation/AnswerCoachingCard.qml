pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// The review of one answer: its feedback card and, when the AI gave some,
// the points of a stronger answer.
Column {
    id: card

    required property int score
    required property list<string> good
    required property list<string> missed
    required property list<string> better

    spacing: AppTheme.spacingS

    FeedbackCard {
        width: card.width
        score: card.score
        good: card.good
        missed: card.missed
    }

    Frame {
        objectName: "strongerAnswer"
        width: card.width
        visible: card.better.length > 0

        Column {
            width: parent.width
            Text {
                text: AppLocalizations.coachStrongerAnswer
                textFormat: Text.PlainText
                font: AppTheme.titleSmall
                color: AppTheme.muted
            }
            Repeater {
                model: card.better
                delegate: BulletLine {
                    required property string modelData
                    width: parent.width
                    text: modelData
                }
            }
        }
    }
}
