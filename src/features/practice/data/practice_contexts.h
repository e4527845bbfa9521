#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The ten angles a practice question can take; one is drawn per request.
extern const std::array<const char*, 10> kQuestionAngles;

struct QuestionRequest {
    QStringList sessionSkills;
    std::map<QString, int> levels;
    std::optional<int> experienceYears;
    QStringList keySkills;
    MixPick pick;
    QStringList askedToday;
    QStringList askedBefore;
};

// The JSON texts sent as the "context" of the three practice tasks, keys in
// the order the endpoint reads them.
QString questionContext(const QuestionRequest& request, int angle);
QString scoreContext(const PracticeQuestion& question, const QString& answer,
                     const QStringList& glossary);
// `technicalSkills` with their levels, in profile order.
QString reportContext(const std::vector<PracticeQuestion>& scored,
                      const QStringList& openWeakPoints,
                      const std::vector<std::pair<QString, int>>& technicalLevels);

}  // namespace tandiq
