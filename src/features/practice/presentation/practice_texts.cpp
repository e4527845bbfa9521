#include "features/practice/presentation/practice_texts.h"

#include "core/l10n/app_localizations.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

QString averageText(const std::optional<double>& average) {
    return average ? oneDecimal(*average) : QStringLiteral("\u2014");
}

namespace {

QString skillLine(const SkillScore& score) {
    QString line =
        score.skill + QStringLiteral(": ") + oneDecimal(score.avg) + QStringLiteral("/10");
    if (!score.note.isEmpty()) {
        line += QStringLiteral(" - ") + score.note;
    }
    return line;
}

}  // namespace

ReportLines reportLines(const DailyReport& report) {
    ReportLines lines{report.summary,         {}, report.weakPoints,
                      report.prepareTomorrow, {}, report.levelUps};
    for (const SkillScore& score : report.perSkill) {
        lines.bySkill.append(skillLine(score));
    }
    for (const KeySkillProgress& progress : report.keySkillsProgress) {
        lines.keySkillsProgress.append(appMessages().practiceKeyProgressLine(
            progress.skill, oneDecimal(progress.avg), progress.level));
    }
    return lines;
}

}  // namespace tandiq
