#pragma once

#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/async/row_list_model.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// One row of a practice report's card.
struct ReportLine {
    int section = 0;  // a ReportLinesModel::Section
    bool heading = false;
    // A bullet's text; empty for headings and key-skill rows.
    QString text{};
    QString skill{};
    // With one decimal.
    QString average{};
    int level = 0;

    bool operator==(const ReportLine&) const = default;
};

// The sections of one practice report as rows for its card: each section
// that has lines gives a heading row and one row per line, in the report's
// order (by skill, weak points, prepare for tomorrow, key skills progress,
// level ups). A key-skill row carries its parts, which the screen words.
class ReportLinesModel : public TANDIQ_ROW_LIST_MODEL(ReportLine) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A practice screen makes the report's lines")

public:
    enum Section { BySkill, WeakPoints, PrepareTomorrow, KeySkillsProgress, LevelUps };
    Q_ENUM(Section)
    enum Role {
        SectionRole = Qt::UserRole + 1,
        HeadingRole,
        LineRole,
        SkillRole,
        AverageRole,
        LevelRole
    };

    using Line = ReportLine;

    explicit ReportLinesModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `report`'s lines (none for no report), row by row: a line that
    // stays as it was is left alone.
    void show(const std::optional<DailyReport>& report);

    // One per-skill line: "<skill>: <average>/10", then " - <note>" when there is a note.
    static QString skillLine(const SkillScore& score);
    static std::vector<Line> linesOf(const DailyReport& report);
};

}  // namespace tandiq
