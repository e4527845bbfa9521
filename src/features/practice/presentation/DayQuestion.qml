pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// One question of a practice day: its number and skill, the question, the
// answer (or that it was skipped or not answered) and, when scored, the
// feedback card.
Column {
    id: block

    required property int index
    required property string skill
    required property string question
    required property bool skipped
    required property bool hasAnswer
    required property string answer
    required property bool hasFeedback
    required property int score
    required property list<string> good
    required property list<string> missed

    spacing: AppTheme.spacingS

    Label {
        objectName: "questionSkill"
        width: parent.width
        text: (block.index + 1) + ". " + block.skill
        font: AppTheme.labelMedium
        color: AppTheme.accent
        wrapMode: Text.Wrap
    }
    Label {
        width: parent.width
        text: block.question
        font: AppTheme.bodyLarge
        wrapMode: Text.Wrap
        lineHeight: AppTheme.bodyLargeLineHeight
    }
    Label {
        objectName: "questionAnswer"
        width: parent.width
        text: block.skipped ? AppLocalizations.practiceSkipped
                            : block.hasAnswer ? block.answer : AppLocalizations.practiceNoAnswer
        color: AppTheme.muted
        wrapMode: Text.Wrap
        lineHeight: AppTheme.bodyMediumLineHeight
    }
    FeedbackCard {
        width: parent.width
        visible: block.hasFeedback
        score: block.score
        good: block.good
        missed: block.missed
    }
}
