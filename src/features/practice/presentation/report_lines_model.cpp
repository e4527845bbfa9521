/*
 * Turns a daily practice report into flat rows for a QML list. linesOf builds the whole row list
 * afresh, show hands it to the base model, and data and roleNames let delegates read each row's
 * parts by role name.
 */
#include "features/practice/presentation/report_lines_model.h"

#include "core/l10n/number_format.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace {

// An empty list adds no heading either, so a section never stands bare. Two texts give three rows:
// the heading with an empty text, then one row for each text.
void addSection(std::vector<ReportLinesModel::Line>& lines, ReportLinesModel::Section section,
                const QStringList& texts) {
    if (texts.isEmpty()) {
        return;
    }
    lines.push_back({.section = section, .heading = true});
    for (const QString& text : texts) {
        lines.push_back({.section = section, .text = text});
    }
}

}  // namespace

ReportLinesModel::ReportLinesModel(QObject* parent) : RowListModel(parent) {}

QVariant ReportLinesModel::data(const QModelIndex& index, int role) const {
    const Line* row = rowAt(index);
    // An index without a row gives an invalid QVariant, as does an unknown role below.
    if (row == nullptr) {
        return {};
    }
    const Line& line = *row;
    switch (role) {
        case SectionRole:
            return line.section;
        case HeadingRole:
            return line.heading;
        case LineRole:
            return line.text;
        case SkillRole:
            return line.skill;
        case AverageRole:
            return line.average;
        case LevelRole:
            return line.level;
        default:
            return {};
    }
}

QHash<int, QByteArray> ReportLinesModel::roleNames() const {
    return {{SectionRole, "section"}, {HeadingRole, "heading"}, {LineRole, "line"},
            {SkillRole, "skill"},     {AverageRole, "average"}, {LevelRole, "level"}};
}

QString ReportLinesModel::skillLine(const SkillScore& score) {
    QString line =
        score.skill + QStringLiteral(": ") + oneDecimal(score.avg) + QStringLiteral("/10");
    // Without a note the separator is left out too, so the line ends at "/10".
    if (!score.note.isEmpty()) {
        line += QStringLiteral(" - ") + score.note;
    }
    return line;
}

std::vector<ReportLinesModel::Line> ReportLinesModel::linesOf(const DailyReport& report) {
    std::vector<Line> lines;
    // The scores are worded as strings first, so that this section can go through addSection like
    // the plain text lists.
    QStringList bySkill;
    for (const SkillScore& score : report.perSkill) {
        bySkill.push_back(skillLine(score));
    }
    addSection(lines, BySkill, bySkill);
    addSection(lines, WeakPoints, report.weakPoints);
    addSection(lines, PrepareTomorrow, report.prepareTomorrow);
    // Not built by addSection, because these rows leave text empty and fill skill, average and
    // level instead. The check keeps the same rule: no rows, no heading.
    if (!report.keySkillsProgress.empty()) {
        lines.push_back({.section = KeySkillsProgress, .heading = true});
        for (const KeySkillProgress& progress : report.keySkillsProgress) {
            lines.push_back({.section = KeySkillsProgress,
                             .skill = progress.skill,
                             .average = oneDecimal(progress.avg),
                             .level = progress.level});
        }
    }
    addSection(lines, LevelUps, report.levelUps);
    return lines;
}

void ReportLinesModel::show(const std::optional<DailyReport>& report) {
    // No report becomes an empty list, so the rows of an earlier report do not stay.
    applyByPosition(report ? linesOf(*report) : std::vector<Line>{});
}

}  // namespace tandiq
