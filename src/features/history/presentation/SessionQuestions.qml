pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.Coaching
import Tandiq.History
import Tandiq.L10n
import Tandiq.Style

// The session's questions, numbered: each with what the candidate said and
// its review once coaching is done, and the answer suggested live.
Column {
    id: section

    required property QuestionEntriesModel entries

    spacing: AppTheme.spacingXl

    Text {
        objectName: "noQuestions"
        width: section.width
        visible: questionRepeater.count === 0
        text: AppLocalizations.historyNoQuestions
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        color: AppTheme.muted
        wrapMode: Text.Wrap
    }

    Repeater {
        id: questionRepeater
        model: section.entries

        delegate: Column {
            id: entry
            objectName: "questionEntry"
            required property int number
            required property string question
            required property bool reviewed
            required property string spoken
            required property bool hasReview
            required property int score
            required property list<string> good
            required property list<string> missed
            required property list<string> better
            required property string suggestedAnswer

            width: section.width
            spacing: AppTheme.spacingS

            Text {
                text: AppLocalizations.historyQuestionNumber(entry.number)
                textFormat: Text.PlainText
                font: AppTheme.labelLarge
                color: AppTheme.accent
            }
            SelectableText {
                objectName: "questionText"
                width: entry.width
                text: entry.question
                font: AppTheme.bodyLarge
            }
            Text {
                objectName: "spokenAnswer"
                width: entry.width
                visible: entry.reviewed
                text: entry.spoken.length > 0 ? entry.spoken : AppLocalizations.historyNoAnswer
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                lineHeight: AppTheme.bodyMediumLineHeight
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
            AnswerCoachingCard {
                width: entry.width
                visible: entry.hasReview
                score: entry.score
                good: entry.good
                missed: entry.missed
                better: entry.better
            }
            Frame {
                objectName: "suggestedAnswer"
                width: entry.width
                visible: entry.suggestedAnswer.length > 0
                topPadding: AppTheme.spacingM
                bottomPadding: AppTheme.spacingM

                ExpansionTile {
                    width: parent.width
                    title: AppLocalizations.historySuggestedAnswer
                    SelectableText {
                        width: parent.width
                        text: entry.suggestedAnswer
                    }
                }
            }
        }
    }
}
