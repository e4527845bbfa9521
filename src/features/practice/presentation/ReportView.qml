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
        // Bullet lines bring their own small gap.
        spacing: 0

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
            delegate: Column {
                id: row
                required property int section
                required property bool heading
                required property string line
                required property string skill
                required property string average
                required property int level

                width: column.width

                // A section's heading...
                Label {
                    visible: row.heading
                    topPadding: AppTheme.spacingM
                    font: AppTheme.titleSmall
                    text: row.section === ReportLinesModel.BySkill ? AppLocalizations.practiceBySkill
                        : row.section === ReportLinesModel.WeakPoints ? AppLocalizations.practiceWeakPoints
                        : row.section === ReportLinesModel.PrepareTomorrow ? AppLocalizations.practicePrepareTomorrow
                        : row.section === ReportLinesModel.KeySkillsProgress ? AppLocalizations.practiceKeyProgress
                        : AppLocalizations.practiceLevelUps
                }
                // ...or one of its lines.
                BulletLine {
                    visible: !row.heading
                    width: parent.width
                    text: row.section === ReportLinesModel.KeySkillsProgress
                          ? AppLocalizations.practiceKeyProgressLine(row.skill, row.average, row.level)
                          : row.line
                }
            }
        }
    }
}
