#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// An average out of ten with one decimal (7.26 gives "7.3"), or "—" without one.
QString averageText(const std::optional<double>& average);

// A report's texts as its card shows them, one line per bullet.
struct ReportLines {
    QString summary;
    QStringList bySkill;
    QStringList weakPoints;
    QStringList prepareTomorrow;
    QStringList keySkillsProgress;
    QStringList levelUps;

    bool operator==(const ReportLines&) const = default;
};

ReportLines reportLines(const DailyReport& report);

}  // namespace tandiq
