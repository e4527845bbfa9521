pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Style
import Tandiq.Ui

// The card of one session's report: its summary, then each section that has
// lines (by skill, weak points, prepare for tomorrow, key skills progress,
// level ups) as a heading over its bullets.
LitCard {
    id: card

    required property string summary
    required property ReportLinesModel lines

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: AppTheme.spacingXs

        Label {
            text: AppLocalizations.practiceReportTitle
            font: AppTheme.titleLarge
        }
        Label {
            objectName: "reportSummary"
            width: parent.width
            topPadding: AppTheme.spacingXs
            text: card.summary
            wrapMode: Text.Wrap
            lineHeight: AppTheme.bodyMediumLineHeight
        }

        Repeater {
            model: card.lines
            delegate: Label {
                id: row
                required property int section
                required property bool heading
                required property string line
                required property string skill
                required property string average
                required property int level

                readonly property string sectionTitle: section === ReportLinesModel.BySkill ? AppLocalizations.practiceBySkill
                    : section === ReportLinesModel.WeakPoints ? AppLocalizations.practiceWeakPoints
                    : section === ReportLinesModel.PrepareTomorrow ? AppLocalizations.practicePrepareTomorrow
                    : section === ReportLinesModel.KeySkillsProgress ? AppLocalizations.practiceKeyProgress
                    : AppLocalizations.practiceLevelUps
                readonly property string bulletText: section === ReportLinesModel.KeySkillsProgress
                    ? AppLocalizations.practiceKeyProgressLine(skill, average, level) : line

                // A section's heading, or one of its bullets.
                width: column.width
                topPadding: heading ? AppTheme.spacingM : AppTheme.spacingXs
                font: heading ? AppTheme.titleSmall : AppTheme.bodyMedium
                lineHeight: AppTheme.bodyMediumLineHeight
                wrapMode: Text.Wrap
                text: heading ? sectionTitle : "\u2022  " + bulletText
            }
        }
    }
}
