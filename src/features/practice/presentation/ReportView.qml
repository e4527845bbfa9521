pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Ui
import Tandiq.Style

// The card of one session's report: its summary, then each section that has
// lines, as a heading and one bullet per line.
LitCard {
    id: card

    required property string summary
    required property list<string> bySkill
    required property list<string> weakPoints
    required property list<string> prepareTomorrow
    required property list<string> keySkillsProgress
    required property list<string> levelUps

    implicitHeight: column.implicitHeight + 2 * padding

    component Section: Column {
        id: section
        required property string title
        required property list<string> lines
        width: parent ? parent.width : 0
        visible: lines.length > 0
        topPadding: AppTheme.spacingS
        Label {
            text: section.title
            font: AppTheme.titleSmall
        }
        Repeater {
            model: section.lines
            delegate: Bullet {
                required property string modelData
                width: section.width
                line: modelData
            }
        }
    }

    Column {
        id: column
        width: card.width - 2 * card.padding
        spacing: AppTheme.spacingS

        Label {
            text: AppLocalizations.practiceReportTitle
            font: AppTheme.titleMedium
        }
        Label {
            objectName: "reportSummary"
            width: parent.width
            text: card.summary
            wrapMode: Text.Wrap
            lineHeight: AppTheme.bodyMediumLineHeight
        }
        Section { title: AppLocalizations.practiceBySkill; lines: card.bySkill }
        Section { title: AppLocalizations.practiceWeakPoints; lines: card.weakPoints }
        Section { title: AppLocalizations.practicePrepareTomorrow; lines: card.prepareTomorrow }
        Section { title: AppLocalizations.practiceKeyProgress; lines: card.keySkillsProgress }
        Section { title: AppLocalizations.practiceLevelUps; lines: card.levelUps }
    }
}
